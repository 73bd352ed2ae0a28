# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader sees: the program started under Xvfb with a private session bus,
its accessibility tree read over AT-SPI. Every control a child can press (buttons, check and
radio boxes, the clickable captions, arrows, numbers and the picture) must be named and have
an action that presses it; the panels are reached by those actions, as a screen reader's user
reaches them. Over every window, no object that takes the focus is unnamed and no control is
named in English (the unit's own words aside). First a walk by keys alone (atspi_keys.py): no
Tab trap, the whole unit test and the whole dictation. The dump of each screen lands beside
the screenshots.

Run as: python3 xdisplay.py -- dbus-run-session -- python3 atspi.py --program DIR/wordstudy --words TSV --out DIR
"""
import argparse
import csv
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

import atspi_keys
from openbox_run import wait_for_manager

PRESSABLE_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_LINK,
}
PRESS_ACTIONS = {"press", "toggle", "click", "activate"}
# Controls whose name is chosen by the program (labels are read as they show).
NAMED_ROLES = PRESSABLE_ROLES | {
    pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_TABLE,
    pyatspi.ROLE_TABLE, pyatspi.ROLE_LIST, pyatspi.ROLE_COLUMN_HEADER, pyatspi.ROLE_TABLE_COLUMN_HEADER,
    pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_SCROLL_BAR, pyatspi.ROLE_SLIDER, pyatspi.ROLE_SPIN_BUTTON,
    pyatspi.ROLE_COMBO_BOX,
}
CJK = re.compile("[\u3400-\u9fff\uff00-\uffef\u3000-\u303f]")


def find_app(name, timeout=30):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is not None and app.name == name:
                return app
        time.sleep(0.2)
    return None


def walk(node, depth=0):
    yield node, depth
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


def actions_of(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def showing(node):
    states = node.getState()
    return states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_VISIBLE)


def dump(app, path):
    """The showing nodes of the window, one a line; returns (role, name, actions, node) of each."""
    rows = []
    with open(path, "w", encoding="utf-8") as out:
        for node, depth in walk(app):
            if depth and not showing(node):
                continue
            acts = actions_of(node)
            enabled = node.getState().contains(pyatspi.STATE_ENABLED)
            out.write("%s%s %r%s%s\n" % ("  " * depth, node.getRoleName(), node.name,
                                         " [%s]" % ",".join(acts) if acts else "",
                                         "" if enabled else " (disabled)"))
            rows.append((node.getRole(), node.name, acts, node, enabled))
    return rows


def steady_dump(app, path, ready=lambda rows: True, timeout=20):
    """dump() once the tree shows what `ready(rows)` looks for and two looks agree, so the
    panel or window has been made and shown; the last rows, ready or not, at the deadline."""
    end = time.time() + timeout
    seen = None
    while True:
        rows = dump(app, path)
        now = [(r[0], r[1], tuple(r[2]), r[4]) for r in rows]
        if (ready(rows) and now == seen) or time.time() > end:
            return rows
        seen = now
        time.sleep(0.2)


def has_button(name):
    return lambda rows: any(r[0] == pyatspi.ROLE_PUSH_BUTTON and r[1] == name for r in rows)


def check_screen(rows, screen):
    faults = []
    pressables = [r for r in rows if r[0] in PRESSABLE_ROLES]
    if not pressables:
        faults.append("%s: no control to press" % screen)
    for role, name, _, node, _ in rows:
        editable = node.getState().contains(pyatspi.STATE_EDITABLE)
        if role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) and editable and not name.strip():
            faults.append("%s: a text field without a name" % screen)
    for role, name, acts, _, enabled in pressables:
        if not name.strip():
            faults.append("%s: a %s without a name" % (screen, pyatspi.Role(role)))
        if enabled and not PRESS_ACTIONS & {a.lower() for a in acts}:
            faults.append("%s: %s %r has no action to press it (%s)" % (screen, pyatspi.Role(role), name, acts))
    return faults


def name_faults(rows, screen, words):
    """The unnamed focusable objects and the controls named in English: (fault, key) pairs,
    the key telling one object from another across the screens it is met on."""
    found = []
    for role, name, _, node, _ in rows:
        states = node.getState()
        if role in (pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG, pyatspi.ROLE_WINDOW):
            continue
        key = (pyatspi.Role(role), name, node.getIndexInParent(), node.parent.getRoleName() if node.parent else "")
        text = (name or "").strip()
        if states.contains(pyatspi.STATE_FOCUSABLE) and not text:
            found.append(("%s: an unnamed focusable %s" % (screen, node.getRoleName()), key))
        elif (role in NAMED_ROLES and re.search("[A-Za-z]", text) and not CJK.search(text)
              and text.lower() not in words):
            found.append(("%s: %s named in English, %r" % (screen, node.getRoleName(), text), key))
    return found


def press(rows, name):
    for role, n, acts, node, enabled in rows:
        if role == pyatspi.ROLE_PUSH_BUTTON and n == name and enabled:
            action = node.queryAction()
            for i in range(action.nActions):
                if action.getName(i).lower() in PRESS_ACTIONS:
                    action.doAction(i)
                    return True
    return False


def answer_by_toggle(app, rows, out):
    """A choice of the unit test answered through its toggle action is judged, as a click is."""
    choices = [r for r in rows if r[0] == pyatspi.ROLE_RADIO_BUTTON and r[4] and r[1] != "不知道答案"
               and not r[3].getState().contains(pyatspi.STATE_CHECKED)]
    if not choices:
        return ["unittest: no choice to answer"]
    action = choices[0][3].queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    action.doAction(names.index("toggle"))

    def judged(rows):
        return [r for r in rows if r[0] == pyatspi.ROLE_LABEL and r[1].startswith("正确答案是") and
                len(r[1].strip()) > len("正确答案是：")]
    judged = judged(steady_dump(app, os.path.join(out, "atspi_unittest_answered.txt"), judged))
    return [] if judged else ["unittest: a choice toggled by a screen reader was not judged"]


def other_windows(app, rows, out, words):
    """The windows over the panels, each opened by its button's action and left with Escape."""
    found = []
    press(dump(app, os.path.join(out, "atspi_panels.txt")), "单元测试")  # its 结果统计
    steady_dump(app, os.path.join(out, "atspi_panels.txt"), has_button("结果统计"))
    for opener, title, inner in [("结果统计", "结果统计", None), ("选择词库", "选择词库", None),
                                 ("使用帮助", "帮助", None), ("成绩汇报", "成绩汇报", "孩子…")]:
        rows = dump(app, os.path.join(out, "atspi_panels.txt"))
        if not press(rows, opener):
            found.append(("%s: could not press %r" % (title, opener), (opener,)))
            continue
        if not atspi_keys.wait_for(lambda: any(w.startswith(title) for w in atspi_keys.windows(app))):
            found.append(("%s: the window did not open" % title, (title,)))
            continue
        rows = steady_dump(app, os.path.join(out, "atspi_window_%s.txt" % opener))
        found += name_faults(rows, title, words)
        if inner and press(rows, inner):
            atspi_keys.wait_for(lambda: any(w.startswith(inner.rstrip("…")) for w in atspi_keys.windows(app)))
            found += name_faults(steady_dump(app, os.path.join(out, "atspi_window_%s.txt" % inner)),
                                 inner, words)
            atspi_keys.Keyboard(app).press("Escape", settle=1.0)
        atspi_keys.Keyboard(app).press("Escape", settle=1.0)
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--words", required=True)
    args = parser.parse_args()
    with open(args.words, encoding="utf-8") as f:
        table = list(csv.DictReader(f, delimiter="\t"))
    words = {r["English"].strip().lower() for r in table}
    # The unit the program opens on: book 1, unit 1.
    unit = {r["Chinese"]: r["English"] for r in table if r["Book"] == "1" and r["Unit"] == "1"}
    os.makedirs(args.out, exist_ok=True)
    work = tempfile.mkdtemp()
    try:
        app_dir = os.path.join(work, "app")
        shutil.copytree(os.path.dirname(args.program), app_dir, symlinks=True)
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1", XDG_DATA_HOME=os.path.join(work, "share"),
                   XDG_CONFIG_HOME=os.path.join(work, "config"))
        # A window manager, which gives the keyboard back to the window under a closed one.
        wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        wait_for_manager(wm)
        proc = subprocess.Popen([os.path.join(app_dir, "wordstudy")], env=env)
        try:
            return run(proc, args.out, words, unit)
        finally:
            if proc.poll() is None:
                proc.terminate()
                proc.wait(20)
            wm.terminate()
            wm.wait(10)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run(proc, out, words, unit):
    app = find_app("wordstudy")
    if app is None:
        print("the program did not appear on the accessibility bus")
        return 1
    faults = []
    naming = []
    # The first word on show.
    rows = steady_dump(app, os.path.join(out, "atspi_reader.txt"), has_button("下一个"))
    faults += check_screen(rows, "reader")
    naming += name_faults(rows, "reader", words)

    names = {(r[0], r[1]) for r in rows}
    for wanted in ["上一个", "下一个", "单词", "练习", "阅读", "1", "选择词库", "使用帮助", "帮助"]:
        if (pyatspi.ROLE_PUSH_BUTTON, wanted) not in names:
            faults.append("reader: no button %r" % wanted)
    texts = {r[1] for r in rows if r[0] in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC)}
    pictures = [r for r in rows if r[0] == pyatspi.ROLE_PUSH_BUTTON and r[1] in texts and r[1] and
                r[1] not in ("单词", "练习", "阅读")]
    if not pictures:
        faults.append("reader: no picture named after the word shown")

    # By keys alone, then back to the reader.
    walk_faults, figures = atspi_keys.walk(app, unit, os.path.join(out, "atspi_keys.txt"))
    faults += walk_faults
    for name, value in figures.items():
        print("%s: %s" % (name, value))
    rows = dump(app, os.path.join(out, "atspi_panels.txt"))

    # Each panel reached through the buttons' own actions.
    for button, screen, wanted in [("单词听写", "dictation", "朗读"), ("快乐游戏", "game", "朗读"),
                                   ("单元测试", "unittest", "朗读"), ("单词列表", "list", None)]:
        if not press(rows, button):
            faults.append("%s: could not press %r" % (screen, button))
            continue
        # In front once the reader's 上一个 has gone with it.
        rows = steady_dump(app, os.path.join(out, "atspi_%s.txt" % screen),
                           lambda rows: not has_button("上一个")(rows) and
                           (has_button(wanted)(rows) if wanted else
                            any(r[0] == pyatspi.ROLE_TABLE for r in rows)))
        faults += check_screen(rows, screen)
        naming += name_faults(rows, screen, words)
        if wanted and (pyatspi.ROLE_PUSH_BUTTON, wanted) not in {(r[0], r[1]) for r in rows}:
            faults.append("%s: no button %r" % (screen, wanted))
        if screen == "unittest":
            faults += answer_by_toggle(app, rows, out)
    naming += other_windows(app, rows, out, words)
    # One fault an object, wherever it was met.
    unique = {}
    for fault, key in naming:
        unique.setdefault(key, fault)
    print("unnamed or English accessible objects: %d" % len(unique))
    faults += sorted(unique.values())
    if proc.poll() is not None:
        faults.append("the program ended by itself with %s" % proc.returncode)
    for f in faults:
        print(f)
    print("ok: every control named and pressable" if not faults else "%d fault(s)" % len(faults))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
