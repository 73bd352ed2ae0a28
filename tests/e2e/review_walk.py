#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Today's review with real X input, on a store of two learners.

The store holds answers of earlier days: two words of the first learner and three of a
second are due. The first learner is chosen in the window at start; "今日复习 (2)" on the
dictation panel asks that learner's two words, the missed one first; one is typed right, one
wrong twice. Each answer is kept once, as a review of that learner in the word's own unit,
and the second learner's records are untouched. The report shows the first learner's review
figures; after a new start with the second learner chosen, the report shows theirs.
"""
import argparse
import csv
import os
import shutil
import sqlite3
import subprocess
import sys
import tempfile
from datetime import datetime, timedelta, timezone

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from walk import (BUTTON_SCORE, BUTTON_WRITE, PANEL, WRITE_COUNTER, WRITE_ENTRY,  # noqa: E402
                  WRITE_MARKS, click, close, find_window, grab, in_panel, key, move, next_word,
                  origin, settled, shot, sound_over, typed, unit_words, window_gone, window_settled)
from openbox_run import wait_for_made_store  # noqa: E402

REVIEW_BUTTON = (508 + 50, 16 + 16)  # "今日复习 (N)" in the dictation panel


def at(days_ago):
    t = datetime.now(timezone.utc).replace(microsecond=0) - timedelta(days=days_ago)
    return t.strftime("%Y-%m-%dT%H:%M:%S.000Z")


def meanings(words_tsv):
    with open(words_tsv, encoding="utf-8-sig", newline="") as f:
        return {r["English"].strip(): r["Chinese"].strip() for r in csv.DictReader(f, delimiter="\t")}


def seed(store, words, chinese):
    """Answers of earlier days for the program's own learner and a second one."""
    db = sqlite3.connect(store)
    first = db.execute("SELECT MIN(id) FROM learner").fetchone()[0]
    db.execute("INSERT INTO learner (name) VALUES ('小红')")
    second = db.execute("SELECT MAX(id) FROM learner").fetchone()[0]
    plan = [(first, words[0], "right_first", 30), (first, words[1], "missed", 10)]
    plan += [(second, w, "right_first", 30) for w in words[2:5]]
    for n, (learner, english, outcome, days) in enumerate(plan):
        cur = db.execute(
            "INSERT INTO study_round (activity, book, unit, word_count, started_at, last_at,"
            " answered, firsts, learner_id, pack) VALUES ('dictation', 1, 1, 5, ?, ?, 1, ?, ?, '')",
            (at(days), at(days), 1 if outcome == "right_first" else 0, learner))
        db.execute(
            "INSERT INTO answer (round_id, answered_at, section, english, chinese, outcome,"
            " seconds_left, familiar, uid) VALUES (?, ?, 1, ?, ?, ?, NULL, 0, ?)",
            (cur.lastrowid, at(days), english, chinese[english], outcome, f"seed-{n}"))
    db.commit()
    db.close()
    return first, second


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--program", required=True)
    ap.add_argument("--words", required=True)
    ap.add_argument("--shots", required=True)
    args = ap.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    run(args)


def start(app, env):
    proc = subprocess.Popen([os.path.join(app, "wordstudy")], env=env)
    return proc, find_window("^蓝桔英语单词听读")


def choose(keys, win, app):
    """With two learners the program asks who is learning: `keys` answer that window."""
    who = find_window("谁在学习")
    window_settled(who, "the learner window")
    for k in keys:
        key(k)
    window_gone(who)
    window_settled(win, "the first word")
    sound_over(app, "the first word")


def title(win):
    return subprocess.run(["xdotool", "getwindowname", win], capture_output=True,
                          text=True).stdout.strip()


def run(args):
    words = unit_words(args.words)  # the unit a first start opens
    with tempfile.TemporaryDirectory() as tmp:
        app = os.path.join(tmp, "app")
        shutil.copytree(os.path.dirname(os.path.abspath(args.program)), app, symlinks=True)
        data_home = os.path.join(tmp, "share")
        store = os.path.join(data_home, "wordstudy", "progress.sqlite")
        env = dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=data_home,
                   XDG_CONFIG_HOME=os.path.join(tmp, "config"))
        # A first run makes the store; the earlier days' answers go in while it is closed.
        proc, win = start(app, env)
        wait_for_made_store(store)
        close(win)
        proc.wait(timeout=20)
        first, second = seed(store, words, meanings(args.words))

        proc, win = start(app, env)
        try:
            # Two learners now: the program asks who is learning; Enter takes the first, 我.
            choose(["Return"], win, app)
            assert title(win) == "蓝桔英语单词听读 - 我", title(win)
            wx, wy = origin(win)
            px, py = wx + PANEL[0], wy + PANEL[1]
            counter, marks = in_panel(px, py, WRITE_COUNTER), in_panel(px, py, WRITE_MARKS)
            before = grab(*counter)
            click(wx + BUTTON_WRITE[0], wy + BUTTON_WRITE[1])
            settled(*counter, "dictation", before=before)
            sound_over(app, "dictation's first word")
            path = os.path.join(args.shots, "review_button.png")
            shot(path)
            before = grab(*counter)
            click(px + REVIEW_BUTTON[0], py + REVIEW_BUTTON[1])
            settled(*counter, "today's review", before=before)
            sound_over(app, "the review's first word")
            shot(os.path.join(args.shots, "review_first.png"))
            move(px + WRITE_ENTRY[0], py + WRITE_ENTRY[1])  # keys go to the window under the pointer

            def answer(text):
                typed(text)
                key("Return")
            next_word(px, py, lambda: answer(words[1]), "the missed word")  # it comes first
            before = grab(*marks)
            answer("zz" + words[0])
            before = settled(*marks, "the first miss marked", before=before)
            answer("zz" + words[0] + "q")
            settled(*marks, "the spelling after the second miss", before=before)
            shot(os.path.join(args.shots, "review_missed.png"))
            key("Return")  # on to the end: the results
            results = find_window("结果统计")
            window_settled(results, "the results window")
            shot(os.path.join(args.shots, "review_results.png"))
            close(results)
            window_gone(results)

            click(wx + BUTTON_SCORE[0], wy + BUTTON_SCORE[1])
            report = find_window("成绩汇报")
            window_settled(report, "the report")
            shot(os.path.join(args.shots, "review_report.png"))
            close(report)
            window_gone(report)
        finally:
            close(win)
            proc.wait(timeout=20)

        # The second learner's own report: their three words due, none of the first's answers.
        proc, win = start(app, env)
        try:
            choose(["Right", "Return"], win, app)
            assert title(win) == "蓝桔英语单词听读 - 小红", title(win)
            wx, wy = origin(win)
            click(wx + BUTTON_SCORE[0], wy + BUTTON_SCORE[1])
            report = find_window("成绩汇报")
            window_settled(report, "the second learner's report")
            shot(os.path.join(args.shots, "review_report_second.png"))
            close(report)
            window_gone(report)
        finally:
            close(win)
            proc.wait(timeout=20)

        db = sqlite3.connect(store)
        rows = db.execute(
            "SELECT r.learner_id, r.activity, r.book, r.unit, a.english, a.outcome FROM answer a"
            " JOIN study_round r ON r.id = a.round_id WHERE a.uid NOT LIKE 'seed-%' ORDER BY a.id").fetchall()
        others = db.execute(
            "SELECT COUNT(*) FROM answer a JOIN study_round r ON r.id = a.round_id"
            " WHERE r.learner_id = ?", (second,)).fetchone()[0]
        db.close()
        assert rows == [(first, "review", 1, 1, words[1], "right_first"),
                        (first, "review", 1, 1, words[0], "missed")], rows
        assert others == 3, f"the second learner's records changed: {others}"
    print("ok: two learners; today's review asked the first learner's two due words, most "
          "overdue first; each answer kept once; the second learner untouched")


if __name__ == "__main__":
    main()
