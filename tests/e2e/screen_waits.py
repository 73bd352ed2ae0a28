# SPDX-License-Identifier: GPL-3.0-or-later
"""What the real-window checks wait for, each with a deadline and never for a fixed time: a
window shown, placed and painted, a rectangle of the screen changed or standing still, a word
sound over, a window gone; and the X tools they are read with."""
import os
import subprocess
import time


def sh(*args, **kw):
    return subprocess.run(args, check=True, capture_output=True, text=True, **kw).stdout


def find_window(name, timeout=15.0):
    end = time.time() + timeout
    while time.time() < end:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                             capture_output=True, text=True).stdout.split()
        if out:
            return out[-1]
        time.sleep(0.1)
    raise AssertionError(f"window '{name}' did not appear")


def until(check, what, timeout=15.0):
    """What `check` returns once it is true, polled until the deadline; else fails naming `what`."""
    end = time.time() + timeout
    while True:
        got = check()
        if got:
            return got
        if time.time() > end:
            raise AssertionError(f"{what}: not within {timeout:.0f} s")
        time.sleep(0.05)


def grab(x, y, w, h):
    """The pixels of a rectangle of the screen, to compare."""
    return subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "rgb:-"],
                          check=True, capture_output=True).stdout


def settled(x, y, w, h, what, before=None, timeout=15.0, still=0.3):
    """Waits until a rectangle of the screen has changed from `before` (when given) and then
    stood still for `still` seconds (a transition or a window's painting over); its pixels."""
    if before is not None:
        until(lambda: grab(x, y, w, h) != before, f"{what} (no change on screen)", timeout)
    end = time.time() + timeout
    seen, since = grab(x, y, w, h), time.time()
    while time.time() - since < still:
        if time.time() > end:
            raise AssertionError(f"{what}: the screen did not stand still within {timeout:.0f} s")
        time.sleep(0.1)
        now = grab(x, y, w, h)
        if now != seen:
            seen, since = now, time.time()
    return seen


def window_rect(win):
    g = dict(line.split("=") for line in sh("xdotool", "getwindowgeometry", "--shell", win).split())
    return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])


def window_settled(win, what, before=None, timeout=15.0):
    """A window placed (the same place and size in two looks) and its contents standing still."""
    rect = None

    def placed():
        nonlocal rect
        now = window_rect(win)
        was, rect = rect, now
        time.sleep(0.2)
        return now == was
    until(placed, f"{what} placed", timeout)
    return settled(*rect, what, before=before, timeout=timeout)


def sound_over(app, what, timeout=15.0):
    """Until no word sound plays: a sound is plain in the content folder only while it does."""
    voice = os.path.join(app, "voice")
    until(lambda: not any(n.endswith(".wav") for n in os.listdir(voice)), f"{what}: the sound ends",
          timeout)


def gone(win):
    """True once the window is no longer shown (a short look)."""
    try:
        window_gone(win, timeout=0.5)
        return True
    except AssertionError:
        return False


def window_gone(win, timeout=10.0):
    end = time.time() + timeout
    while time.time() < end:
        r = subprocess.run(["xdotool", "getwindowname", win], capture_output=True)
        visible = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."],
                                 capture_output=True, text=True).stdout.split()
        if r.returncode != 0 or win not in visible:
            return
        time.sleep(0.1)
    raise AssertionError(f"window {win} did not close")


def origin(win):
    g = dict(line.split("=") for line in sh("xdotool", "getwindowgeometry", "--shell", win).split())
    return int(g["X"]), int(g["Y"])
