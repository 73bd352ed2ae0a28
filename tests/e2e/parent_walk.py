#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A child's review day and a parent's printing, with real X input under a window manager.

A first start keeps two dictation answers (one right, one not known); the store's clock is then
set ten days back, as if they were given then. The next start finds both due: 今日复习 on the
dictation panel asks them (the forgotten one first), one typed right and one typed wrong twice,
and shows the results. The report then shows the review figures; the chooser's 打印… previews
the unit's word cards and a dictation sheet. The store must hold the two review answers, each
once, and the content folder every file as it was but the settings.
"""
import argparse
import datetime
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from walk import (PANEL, BUTTON_BOOK, BUTTON_SCORE, BUTTON_WRITE, WRITE_DONT_KNOW, WRITE_ENTRY,  # noqa: E402
                  WRITE_RESULTS, SEED, click, close, dictation_order, find_window, key, move, sh,
                  shot, snapshot, spread, typed, unit_words, window_gone)
from hidden_panel import origin  # noqa: E402

WRITE_REVIEW = (504 + 52, 16 + 16)   # 今日复习 (N), above the dictation panel's buttons
CHOOSER_PRINT = (335 + 44, 376 + 14)
DAYS_BACK = 10
DIALOG_DICTATION_Y = 75      # the dictation sheet's choice in the print dialog


def start(app, env):
    proc = subprocess.Popen([os.path.join(app, "wordstudy")], env=env)
    win = find_window("蓝桔英语单词听读")
    time.sleep(3)
    wx, wy = origin(win)
    return proc, win, wx, wy


def stop(proc, win):
    close(win)
    rc = proc.wait(timeout=30)
    assert rc == 0, f"program exited with {rc}"


def first_day(app, env, words):
    """Dictation's first two words: right at once, then not known."""
    proc, win, wx, wy = start(app, env)
    try:
        px, py = wx + PANEL[0], wy + PANEL[1]
        click(wx + BUTTON_WRITE[0], wy + BUTTON_WRITE[1])
        time.sleep(2.5)
        click(px + WRITE_ENTRY[0], py + WRITE_ENTRY[1])
        typed(words[0])
        key("Return")
        time.sleep(3.5)
        click(px + WRITE_DONT_KNOW[0], py + WRITE_DONT_KNOW[1])
        time.sleep(1)
        stop(proc, win)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def days_back(store, days):
    """Every time in the store moved back, as if the answers were given that many days ago."""
    db = sqlite3.connect(store)

    def earlier(text):
        t = datetime.datetime.strptime(text, "%Y-%m-%dT%H:%M:%S.%fZ") - datetime.timedelta(days=days)
        return t.strftime("%Y-%m-%dT%H:%M:%S.") + f"{t.microsecond // 1000:03d}Z"

    for table, columns in (("answer", ["answered_at"]), ("study_round", ["started_at", "last_at"])):
        for row in db.execute(f"SELECT id, {', '.join(columns)} FROM {table}").fetchall():
            db.execute(f"UPDATE {table} SET {', '.join(c + ' = ?' for c in columns)} WHERE id = ?",
                       [earlier(v) for v in row[1:]] + [row[0]])
    db.commit()
    db.close()


def review_day(app, env, words, shots):
    proc, win, wx, wy = start(app, env)
    try:
        px, py = wx + PANEL[0], wy + PANEL[1]
        click(wx + BUTTON_WRITE[0], wy + BUTTON_WRITE[1])
        time.sleep(2.5)
        click(px + WRITE_REVIEW[0], py + WRITE_REVIEW[1])
        time.sleep(2.5)
        shot(os.path.join(shots, "review_first.png"))
        # The word not known ten days ago is the likelier forgotten: it comes first.
        click(px + WRITE_ENTRY[0], py + WRITE_ENTRY[1])
        typed(words[1])
        key("Return")
        time.sleep(3.5)
        typed("x" + words[0])
        key("Return")
        time.sleep(1)
        key("ctrl+a")
        typed("x" + words[0])
        key("Return")
        time.sleep(1)
        path = os.path.join(shots, "walk_review.png")
        shot(path)
        assert spread(path, px, py, 667, 449) > 0.02, "nothing on the review panel"
        click(px + WRITE_RESULTS[0], py + WRITE_RESULTS[1])
        results = find_window("结果统计")
        time.sleep(0.5)
        shot(os.path.join(shots, "review_results.png"))
        close(results)
        window_gone(results)

        click(wx + BUTTON_SCORE[0], wy + BUTTON_SCORE[1])
        report = find_window("成绩汇报")
        time.sleep(1)
        shot(os.path.join(shots, "walk_report_review.png"))
        close(report)
        window_gone(report)

        print_previews(wx, wy, shots)
        stop(proc, win)
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def print_previews(wx, wy, shots):
    """选择词库, 打印…: the word cards' preview, then the dictation sheet's."""
    click(wx + BUTTON_BOOK[0], wy + BUTTON_BOOK[1])
    chooser = find_window("选择词库")
    time.sleep(0.5)
    cx, cy = origin(chooser)
    click(cx + CHOOSER_PRINT[0], cy + CHOOSER_PRINT[1])
    dialog = find_window("^打印 ")
    time.sleep(0.5)
    shot(os.path.join(shots, "print_dialog.png"))
    pages = []
    for kind, name in (("cards", "walk_print_cards.png"), ("dictation", "walk_print_dictation.png")):
        if kind == "dictation":
            dx, dy = origin(dialog)
            click(dx + 30, dy + DIALOG_DICTATION_Y)
            time.sleep(0.3)
        preview_button(dialog)
        preview = new_window("^打印 ", dialog)
        time.sleep(2)
        path = os.path.join(shots, name)
        shot(path)
        pages.append((path, origin(preview)))
        close(preview)
        window_gone(preview)
        time.sleep(0.5)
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


def review_answers(store):
    db = sqlite3.connect(f"file:{store}?mode=ro", uri=True)
    rows = db.execute("SELECT a.english, a.outcome FROM answer a JOIN study_round r"
                      " ON r.id = a.round_id WHERE r.activity = 'review' ORDER BY a.id").fetchall()
    db.close()
    return rows


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--randoms", required=True)
    ap.add_argument("--words", required=True)
    ap.add_argument("--shots", required=True)
    args = ap.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    time.sleep(1)
    try:
        run(args)
    finally:
        wm.terminate()
        wm.wait(timeout=10)


def run(args):
    randoms = [float(v) for v in sh(args.randoms, str(SEED), "64").split()]
    words = dictation_order(randoms, unit_words(args.words))
    with tempfile.TemporaryDirectory() as tmp:
        app = os.path.join(tmp, "app")
        shutil.copytree(os.path.dirname(os.path.abspath(args.program)), app, symlinks=True)
        before = snapshot(app)
        data_home = os.path.join(tmp, "share")
        env = dict(os.environ, WORDSTUDY_TEST_SEED=str(SEED), SDL_AUDIODRIVER="dummy",
                   XDG_DATA_HOME=data_home, XDG_CONFIG_HOME=os.path.join(tmp, "config"))
        store = os.path.join(data_home, "wordstudy", "progress.sqlite")
        first_day(app, env, words)
        days_back(store, DAYS_BACK)
        review_day(app, env, words, args.shots)
        rows = review_answers(store)
        want = [(words[1], "right_first"), (words[0], "missed")]
        assert rows == want, f"the review holds {rows}, expected {want}"
        after = snapshot(app)
        changed = {k for k in set(before) | set(after) if before.get(k) != after.get(k)}
        assert changed <= {"daradiraz.dae"}, f"content folder changed: {sorted(changed)}"
    print(f"ok: two words reviewed ({rows}), the report and both print previews shown")


if __name__ == "__main__":
    main()
