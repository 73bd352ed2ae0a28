#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Two children and their parent, with real X input under a window manager.

A first start keeps one dictation answer of the program's own learner (typed right); the
parent opens the report, 孩子…, 添加… and types a second child's name. The next start asks
who is learning: a click chooses the new child, the title names them, and their dictation
word is not known. The report then shows that child's own figures; the chooser's 打印…
previews the unit's word cards and a dictation sheet, and a pack the teacher installed is
renamed and removed from the chooser. The store must hold each answer once,
for its own child, and the content folder every file as it was but the settings.
"""
import os
import sqlite3
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from openbox_run import private_copy, under_openbox, walk_args  # noqa: E402
from walk import (PANEL, BUTTON_BOOK, BUTTON_SCORE, BUTTON_WRITE, WRITE_COUNTER,  # noqa: E402
                  WRITE_DONT_KNOW, WRITE_ENTRY, WRITE_TALLIES, SEED, click, close, dictation_order,
                  find_window, grab, in_panel, key, settled, sh, shot, snapshot, typed, unit_words,
                  window_gone, window_rect, window_settled)
from hidden_panel import origin  # noqa: E402

CHOOSER_PRINT = (335 + 44, 376 + 14)
CHOOSER_RENAME = (248 + 42, 342 + 14)
CHOOSER_REMOVE = (340 + 42, 342 + 14)
OWN_PACK_FIRST_UNIT = (88, 212)   # the own pack's first unit, below the sample's eight
OWN_PACK, RENAMED = "三年级一班", "三年级二班"
DIALOG_DICTATION_Y = 75      # the dictation sheet's choice in the print dialog
CHILD = "小明"


def size(win):
    g = dict(line.split("=") for line in sh("xdotool", "getwindowgeometry", "--shell", win).split())
    return int(g["WIDTH"]), int(g["HEIGHT"])


def start(app, env):
    return subprocess.Popen([os.path.join(app, "wordstudy")], env=env)


def main_window(title):
    win = find_window(title)
    window_settled(win, "the main window with its first word")
    wx, wy = origin(win)
    return win, wx, wy


def stop(proc, win):
    close(win)
    rc = proc.wait(timeout=30)
    assert rc == 0, f"program exited with {rc}"


def dictate(wx, wy, word, right):
    """The dictation panel's first word: typed right, or not known."""
    px, py = wx + PANEL[0], wy + PANEL[1]
    counter, tallies = in_panel(px, py, WRITE_COUNTER), in_panel(px, py, WRITE_TALLIES)
    before = grab(*counter)
    click(wx + BUTTON_WRITE[0], wy + BUTTON_WRITE[1])
    settled(*counter, "dictation", before=before)
    before = grab(*tallies)
    if right:
        click(px + WRITE_ENTRY[0], py + WRITE_ENTRY[1])
        typed(word)
        key("Return")
    else:
        click(px + WRITE_DONT_KNOW[0], py + WRITE_DONT_KNOW[1])
    settled(*tallies, "the answer counted", before=before)


def open_report(wx, wy):
    click(wx + BUTTON_SCORE[0], wy + BUTTON_SCORE[1])
    report = find_window("成绩汇报")
    window_settled(report, "the report")
    return report


def add_child(report, shots):
    """孩子… at the report's foot, left of its three buttons; 添加… heads the window's column."""
    rx, ry = origin(report)
    w, h = size(report)
    click(rx + w - 334, ry + h - 28)
    manager = find_window("^孩子$")
    listed = window_settled(manager, "孩子")
    mx, my = origin(manager)
    click(mx + size(manager)[0] - 30, my + 19)
    ask = find_window("添加孩子")
    window_settled(ask, "添加孩子")
    typed(CHILD)
    key("Return")
    window_gone(ask)
    settled(*window_rect(manager), "the child listed", before=listed)
    shot(os.path.join(shots, "walk_learner_manager.png"))
    close(manager)
    window_gone(manager)


def first_day(app, env, word, shots):
    proc = start(app, env)
    try:
        win, wx, wy = main_window("^蓝桔英语单词听读$")
        dictate(wx, wy, word, right=True)
        report = open_report(wx, wy)
        add_child(report, shots)
        report = find_window("成绩汇报")   # still open, now naming the child learning
        window_settled(report, "the report shown again")
        close(report)
        window_gone(report)
        stop(proc, win)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def own_pack(wx, wy, packs, shots):
    """The chooser's 改名… and 删除… on the pack a teacher installed."""
    click(wx + BUTTON_BOOK[0], wy + BUTTON_BOOK[1])
    chooser = find_window("选择词库")
    shown = window_settled(chooser, "the chooser")
    cx, cy = origin(chooser)
    click(cx + OWN_PACK_FIRST_UNIT[0], cy + OWN_PACK_FIRST_UNIT[1])
    settled(*window_rect(chooser), "the own pack's unit selected", before=shown)
    click(cx + CHOOSER_RENAME[0], cy + CHOOSER_RENAME[1])
    ask = find_window("词库改名")
    window_settled(ask, "词库改名")
    key("ctrl+a")
    typed(RENAMED)
    key("Return")
    window_gone(ask)
    chooser = find_window("选择词库")   # shown again with the new name
    shown = window_settled(chooser, "the chooser after the rename")
    shot(os.path.join(shots, "walk_pack_renamed.png"))
    assert sorted(os.listdir(packs)) == [RENAMED], f"packs after the rename: {os.listdir(packs)}"
    cx, cy = origin(chooser)
    # Back on the unit it was on, under the new name: 删除… acts on it at once.
    click(cx + CHOOSER_REMOVE[0], cy + CHOOSER_REMOVE[1])
    sure = find_window("^蓝桔英语$")
    window_settled(sure, "the question before removing")
    shot(os.path.join(shots, "walk_pack_remove.png"))
    bx, by = origin(sure)
    w, h = size(sure)
    click(bx + w - 69, by + h - 22)     # 是, the first of the question's two buttons
    window_gone(sure)
    chooser = find_window("选择词库")
    window_settled(chooser, "the chooser after the removal")
    assert os.listdir(packs) == [], f"packs after the removal: {os.listdir(packs)}"
    close(chooser)
    window_gone(chooser)


def choose_second(who):
    """A click on the second of the two name buttons, once the window manager has placed it."""
    for _ in range(3):
        # Placed and laid out: the same place and size in two looks a moment apart (under load
        # the manager may still move or size it, and a click meant for 小明 lands on 我).
        seen = None
        for _ in range(50):
            time.sleep(0.3)
            now = (origin(who), size(who))
            if now == seen:
                break
            seen = now
        (hx, hy), (w, h) = seen
        click(hx + w * 3 // 4, hy + h - 50)
        try:
            window_gone(who, timeout=5)
            return
        except AssertionError:
            pass      # a click before the window stood still: once more
    raise AssertionError("the learner window did not take the click")


def second_day(app, env, word, shots, packs):
    proc = start(app, env)
    try:
        who = find_window("谁在学习")
        window_settled(who, "the learner window")
        shot(os.path.join(shots, "walk_learner_window.png"))
        choose_second(who)
        win, wx, wy = main_window(f"^蓝桔英语单词听读 - {CHILD}$")
        dictate(wx, wy, word, right=False)
        report = open_report(wx, wy)
        shot(os.path.join(shots, "walk_report_learner.png"))
        close(report)
        window_gone(report)
        print_previews(wx, wy, shots)
        own_pack(wx, wy, packs, shots)
        stop(proc, win)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def print_previews(wx, wy, shots):
    """选择词库, 打印…: the word cards' preview, then the dictation sheet's."""
    click(wx + BUTTON_BOOK[0], wy + BUTTON_BOOK[1])
    chooser = find_window("选择词库")
    window_settled(chooser, "the chooser")
    cx, cy = origin(chooser)
    click(cx + CHOOSER_PRINT[0], cy + CHOOSER_PRINT[1])
    dialog = find_window("^打印 ")
    window_settled(dialog, "the print dialog")
    shot(os.path.join(shots, "print_dialog.png"))
    pages = []
    for kind, name in (("cards", "walk_print_cards.png"), ("dictation", "walk_print_dictation.png")):
        if kind == "dictation":
            dx, dy = origin(dialog)
            shown = grab(*window_rect(dialog))
            click(dx + 30, dy + DIALOG_DICTATION_Y)
            settled(*window_rect(dialog), "the dictation sheet chosen", before=shown)
        preview_button(dialog)
        preview = new_window("^打印 ", dialog)
        window_settled(preview, f"the {kind} preview")
        path = os.path.join(shots, name)
        shot(path)
        pages.append((path, origin(preview)))
        close(preview)
        window_gone(preview)
        window_settled(dialog, "the print dialog again")
    (cards, (x, y)), (sheet, _) = pages
    r = subprocess.run(["compare", "-metric", "RMSE", "(", cards, "-crop", f"400x500+{x + 100}+{y + 80}",
                        "+repage", ")", "(", sheet, "-crop", f"400x500+{x + 100}+{y + 80}", "+repage", ")",
                        "null:"], capture_output=True, text=True)
    assert float(r.stderr.split("(")[1].split(")")[0]) > 0.05, "the dictation sheet looks like the cards"
    close(dialog)
    window_gone(dialog)
    close(chooser)
    window_gone(chooser)


def new_window(name, known, timeout=15.0):
    """A visible window of that name other than the one known (the preview shares its title)."""
    end = time.time() + timeout
    while time.time() < end:
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                             capture_output=True, text=True).stdout.split()
        others = [w for w in out if w != known]
        if others:
            return others[-1]
        time.sleep(0.1)
    raise AssertionError(f"no second window '{name}' appeared")


def preview_button(dialog):
    """预览… is the first of the dialog's row of buttons at its foot."""
    g = dict(line.split("=") for line in sh("xdotool", "getwindowgeometry", "--shell", dialog).split())
    dx, dy = origin(dialog)
    click(dx + int(g["WIDTH"]) // 8, dy + int(g["HEIGHT"]) - 22)


def answers_by_learner(store):
    db = sqlite3.connect(f"file:{store}?mode=ro", uri=True)
    rows = db.execute("SELECT l.name, a.english, a.outcome FROM answer a JOIN study_round r"
                      " ON r.id = a.round_id JOIN learner l ON l.id = r.learner_id"
                      " ORDER BY a.id").fetchall()
    db.close()
    return rows


def run(args):
    randoms = [float(v) for v in sh(args.randoms, str(SEED), "64").split()]
    word = dictation_order(randoms, unit_words(args.words))[0]
    with tempfile.TemporaryDirectory() as tmp:
        app, env, store = private_copy(tmp, args.program, SEED)
        before = snapshot(app)
        first_day(app, env, word, args.shots)
        sh(args.wordpack, "install", args.pack, "--name", OWN_PACK, env=env)
        packs = os.path.join(os.path.dirname(store), "packs")
        second_day(app, env, word, args.shots, packs)
        rows = answers_by_learner(store)
        own = rows[0][0]
        want = [(own, word, "right_first"), (CHILD, word, "missed")]
        assert rows == want, f"the store holds {rows}, expected {want}"
        after = snapshot(app)
        changed = {k for k in set(before) | set(after) if before.get(k) != after.get(k)}
        assert changed <= {"daradiraz.dae"}, f"content folder changed: {sorted(changed)}"
    print(f"ok: two children's answers kept apart ({rows}), both print previews shown")


if __name__ == "__main__":
    under_openbox(run, walk_args("randoms", "words", "wordpack", "pack"))
