#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A question left on a hidden panel is never answered from another one, with real X input.

The unit test answers one question and shows its results window (结果统计), which is closed;
then 快乐游戏 brings the game to the front, its quiz is answered and closed, and Space is
pressed over the game. The progress store must hold only the one unit-test answer the child
gave, so the report's figure stays as it was.
"""
import os
import sqlite3
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from openbox_run import private_copy, under_openbox, walk_args  # noqa: E402
from walk import PANEL, PANEL_W, PANEL_H, BUTTON_GAME, QUIZ_FIRST_CHOICE, click, close, \
    find_window, grab, key, move, settled, sh, shot, window_gone, window_rect, \
    window_settled  # noqa: E402

BUTTON_TEST = (8 + 16 + 52, 144 + 150 + 16)
TEST_FIRST_CHOICE = (56 + 16 + 8, 88 + 32 + 8)
TEST_NEXT = (144 + 44, 360 + 16)
TEST_RESULTS = (280 + 44, 360 + 16)


def origin(win):
    """The client area's corner on screen, inside the window manager's frame."""
    info = dict(line.strip().split(":", 1) for line in sh("xwininfo", "-id", win).splitlines()
                if line.strip().startswith("Absolute upper-left"))
    return int(info["Absolute upper-left X"]), int(info["Absolute upper-left Y"])


def panel_area(wx, wy):
    """Where the panels lie on screen, the window's client corner at (wx, wy)."""
    return wx + PANEL[0], wy + PANEL[1], PANEL_W // 15, PANEL_H // 15


def board_area(wx, wy):
    """The game's board above its clock, which ticks."""
    x, y, w, h = panel_area(wx, wy)
    return x, y, w, h - 60


def click_and_settle(x, y, area, what):
    """A click, then until the panel has answered it on screen and stands still."""
    before = grab(*area)
    click(x, y)
    settled(*area, what, before=before)


def first_test_choice(wx, wy):
    """单元测试 with a real click, and its first meaning chosen."""
    area = panel_area(wx, wy)
    click_and_settle(wx + BUTTON_TEST[0], wy + BUTTON_TEST[1], area, "the unit test")
    click_and_settle(area[0] + TEST_FIRST_CHOICE[0], area[1] + TEST_FIRST_CHOICE[1], area,
                     "the tick or the cross")


def three_test_answers(wx, wy):
    """单元测试 with real clicks: the first meaning of three questions, each then 下一个."""
    area = panel_area(wx, wy)
    px, py = area[0], area[1]
    click_and_settle(wx + BUTTON_TEST[0], wy + BUTTON_TEST[1], area, "the unit test")
    for n in range(3):
        click_and_settle(px + TEST_FIRST_CHOICE[0], py + TEST_FIRST_CHOICE[1], area,
                         f"the tick or the cross of question {n + 1}")
        click_and_settle(px + TEST_NEXT[0], py + TEST_NEXT[1], area, f"question {n + 2}")


def unit_test_answers(store):
    db = sqlite3.connect(f"file:{store}?mode=ro", uri=True)
    rows = db.execute("SELECT a.english, a.outcome FROM answer a JOIN study_round r"
                      " ON r.id = a.round_id WHERE r.activity = 'unit_test' ORDER BY a.id").fetchall()
    db.close()
    return rows


def run(args):
    with tempfile.TemporaryDirectory() as tmp:
        app, env, store = private_copy(tmp, args.program)
        proc = subprocess.Popen([os.path.join(app, "wordstudy")], env=env)
        try:
            win = find_window("蓝桔英语单词听读")
            window_settled(win, "the main window with its first word")
            wx, wy = origin(win)
            area = panel_area(wx, wy)
            px, py = area[0], area[1]

            first_test_choice(wx, wy)
            shot(os.path.join(args.shots, "unit_test_choice.png"))   # the tick or the cross
            # the next question stays on screen
            click_and_settle(px + TEST_NEXT[0], py + TEST_NEXT[1], area, "the next question")
            click(px + TEST_RESULTS[0], py + TEST_RESULTS[1])
            results = find_window("结果统计")
            window_settled(results, "the results window")
            close(results)
            window_gone(results)

            click(wx + BUTTON_GAME[0], wy + BUTTON_GAME[1])
            quiz = find_window("认认看")
            window_settled(quiz, "the quiz")
            qx, qy = origin(quiz)
            before = grab(*window_rect(quiz))
            click(qx + QUIZ_FIRST_CHOICE[0], qy + QUIZ_FIRST_CHOICE[1])
            settled(*window_rect(quiz), "the quiz's answer", before=before)
            close(quiz)
            window_gone(quiz)
            settled(*board_area(wx, wy), "the game board")
            move(px + 330, py + 300)   # keys go to the window under the pointer
            key("space")
            key("space")
            key("space")
            settled(*board_area(wx, wy), "the game after three Spaces")
            shot(os.path.join(args.shots, "hidden_panel.png"))
            close(win)
            rc = proc.wait(timeout=30)
            assert rc == 0, f"program exited with {rc}"
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        rows = unit_test_answers(store)
        assert len(rows) == 1, f"the unit test holds {rows}: only the one choice was made"
    print(f"ok: one unit-test answer kept ({rows[0]}), nothing answered from the game")


if __name__ == "__main__":
    under_openbox(run, walk_args())
