# SPDX-License-Identifier: GPL-3.0-or-later
"""What the real-window checks run as a child meets the program share: their arguments,
openbox, and a private copy of the program."""
import argparse
import os
import shutil
import sqlite3
import subprocess
import time


def walk_args(*extra):
    """--program and --shots, and the named extra ones; the screenshots' folder made."""
    ap = argparse.ArgumentParser()
    for name in ("program", *extra, "shots"):
        ap.add_argument(f"--{name}", required=True)
    args = ap.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    return args


def under_openbox(run, args):
    """run(args) with a window manager, which gives the focus to the window clicked."""
    wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    wait_for_manager(wm)
    try:
        run(args)
    finally:
        wm.terminate()
        wm.wait(timeout=10)


def wait_for_manager(wm, timeout=20.0):
    """Until the window manager has announced itself on the root window (EWMH)."""
    end = time.time() + timeout
    while time.time() < end:
        if wm.poll() is not None:
            raise AssertionError(f"openbox ended at start ({wm.returncode})")
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                             capture_output=True, text=True).stdout
        if "window id #" in out:
            return
        time.sleep(0.05)
    raise AssertionError("openbox did not take the display")


def private_copy(tmp, program, seed=20261219):
    """The program's folder copied into `tmp`, the environment that keeps the child's results
    and settings there too (never the real user's), and where the results go."""
    app = os.path.join(tmp, "app")
    shutil.copytree(os.path.dirname(os.path.abspath(program)), app, symlinks=True)
    data_home = os.path.join(tmp, "share")
    env = dict(os.environ, WORDSTUDY_TEST_SEED=str(seed), SDL_AUDIODRIVER="dummy",
               XDG_DATA_HOME=data_home, XDG_CONFIG_HOME=os.path.join(tmp, "config"))
    return app, env, os.path.join(data_home, "wordstudy", "progress.sqlite")


def wait_for_store(store, timeout=10.0):
    """The progress store is opened after the first paint: until its file is there."""
    end = time.time() + timeout
    while not os.path.exists(store) and time.time() < end:
        time.sleep(0.1)


def store_version(store):
    """The store's schema version while no write is under way (no journal), else None."""
    if not os.path.exists(store) or os.path.exists(store + "-journal"):
        return None
    try:
        db = sqlite3.connect(f"file:{store}?mode=ro", uri=True, timeout=0)
        try:
            version = db.execute("PRAGMA user_version").fetchone()[0]
        finally:
            db.close()
    except sqlite3.Error:
        return None
    return version if version > 0 and not os.path.exists(store + "-journal") else None


def wait_for_made_store(store, timeout=20.0):
    """Until the program has made or upgraded its store: a version, at rest in two looks."""
    end = time.time() + timeout
    seen = None
    while time.time() < end:
        now = store_version(store)
        if now is not None and now == seen:
            return
        seen = now
        time.sleep(0.1)
    raise AssertionError("the progress store was not made")
