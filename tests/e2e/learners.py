#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Two children on one computer, with real X input.

A first start makes the store; a second learner is added to it. The next start asks
"谁在学习？" after the first paint; Right and Enter choose 小明, the title bar names them,
and a unit-test answer is kept for them, not for "我".
"""
import os
import sqlite3
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from openbox_run import private_copy, under_openbox, wait_for_made_store, walk_args  # noqa: E402
from walk import close, find_window, key, move, sh, shot, window_settled  # noqa: E402
from hidden_panel import first_test_choice, origin  # noqa: E402


def start(app, env):
    return subprocess.Popen([os.path.join(app, "wordstudy")], env=env)


def end(proc, win):
    close(win)
    rc = proc.wait(timeout=30)
    assert rc == 0, f"program exited with {rc}"


def run(args):
    with tempfile.TemporaryDirectory() as tmp:
        app, env, store = private_copy(tmp, args.program)
        proc = start(app, env)
        try:
            win = find_window("^蓝桔英语单词听读$")
            # The question would come on the store's opening, in the turn after it.
            wait_for_made_store(store)
            window_settled(win, "the main window with its first word")
            assert not subprocess.run(["xdotool", "search", "--onlyvisible", "--name",
                                       "谁在学习"], capture_output=True).stdout, \
                "one learner was asked who is learning"
            end(proc, win)
            sh("sqlite3", store, "INSERT INTO learner (name) VALUES ('小明');")

            proc = start(app, env)
            chooser = find_window("谁在学习")
            window_settled(chooser, "the learner window")
            shot(os.path.join(args.shots, "walk_learners.png"))
            cx, cy = origin(chooser)
            move(cx + 20, cy + 20)  # keys go to the window under the pointer
            key("Right")
            key("Return")
            win = find_window("^蓝桔英语单词听读 - 小明$")
            window_settled(win, "the main window of 小明")
            wx, wy = origin(win)
            first_test_choice(wx, wy)
            end(proc, win)
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        db = sqlite3.connect(f"file:{store}?mode=ro", uri=True)
        rows = db.execute("SELECT l.name FROM answer a JOIN study_round r ON r.id = a.round_id"
                          " JOIN learner l ON l.id = r.learner_id").fetchall()
        db.close()
        assert rows == [("小明",)], f"the answers' learners: {rows}"
    print("ok: asked with two learners, 小明 chosen with the keys, named in the title, "
          "their answer kept for them")


if __name__ == "__main__":
    under_openbox(run, walk_args())
