#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A computer in a class whose server is away keeps working, with real X input.

The program starts with a server.conf naming a port of 127.0.0.1 that nobody listens on.
The sending thread's first look asks who is learning (the computer's child is still 我), put
off with Escape. Three unit-test questions are answered with real clicks while the sending
thread keeps failing to connect; no message box comes, the three answers are in the store and all three
wait in its queue, the report opens and shows the mark, and the program closes at once.
"""
import os
import socket
import sqlite3
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from openbox_run import private_copy, under_openbox, wait_for_store, walk_args  # noqa: E402
from walk import BUTTON_SCORE, click, close, find_window, key, shot, window_gone  # noqa: E402
from hidden_panel import origin, three_test_answers  # noqa: E402


def visible(name):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                          capture_output=True, text=True).stdout.split()


def closed_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def run(args):
    with tempfile.TemporaryDirectory() as tmp:
        app, env, store = private_copy(tmp, args.program)
        config_home = env["XDG_CONFIG_HOME"]
        os.makedirs(os.path.join(config_home, "wordstudy"))
        with open(os.path.join(config_home, "wordstudy", "server.conf"), "w") as f:
            f.write(f"[server]\nhost=127.0.0.1\nport={closed_port()}\ndbname=wordstudy\n"
                    "user=class_3_2\nclass=三年二班\nsslmode=disable\n")
        env.update(XDG_CONFIG_DIRS=os.path.join(tmp, "etc"), PGPASSFILE=os.path.join(tmp, "no-pgpass"))
        proc = subprocess.Popen([os.path.join(app, "wordstudy")], env=env)
        try:
            win = find_window("^蓝桔英语单词听读$")
            wait_for_store(store)
            # Joining the class: who is learning? Put off for now.
            ask = find_window("^谁在学习？$")
            key("Escape")
            window_gone(ask)
            wx, wy = origin(win)
            three_test_answers(wx, wy)
            assert not visible("^蓝桔英语$"), "a message box came while the server was away"
            time.sleep(1.5)  # one more look at the queue by the thread
            click(wx + BUTTON_SCORE[0], wy + BUTTON_SCORE[1])
            find_window("^成绩汇报$")
            time.sleep(0.5)
            shot(os.path.join(args.shots, "class_offline_report.png"))
            key("Escape")
            time.sleep(0.5)
            closing = time.time()
            close(win)
            rc = proc.wait(timeout=30)
            assert rc == 0, f"program exited with {rc}"
            took = time.time() - closing
            assert took < 3, f"closing took {took:.1f} s"
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        db = sqlite3.connect(f"file:{store}?mode=ro", uri=True)
        answers = db.execute("SELECT COUNT(*), COUNT(DISTINCT uid) FROM answer").fetchone()
        queued = db.execute("SELECT COUNT(*) FROM sync_outbox o JOIN answer a"
                            " ON a.id = o.answer_id").fetchone()[0]
        db.close()
        assert answers == (3, 3), f"answers, distinct ids: {answers}"
        assert queued == 3, f"{queued} answers queued"
    print("ok: three answers kept and queued while the class's server was away")


if __name__ == "__main__":
    under_openbox(run, walk_args())
