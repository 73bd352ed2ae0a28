#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A computer in a class whose server is away keeps working, with real X input.

The program starts with a server.conf naming a port of 127.0.0.1 where every connection is
reset at once, as a school's firewall refuses it; the check counts the sending thread's tries
there. Once it has tried, three unit-test questions are answered with real clicks while it
keeps failing; no message box comes, the three answers are in the store and all three wait in
its queue, the report opens (after the thread's next try has seen them) and shows the mark, and
the program closes at once.
"""
import os
import socket
import sqlite3
import struct
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from openbox_run import private_copy, under_openbox, wait_for_store, walk_args  # noqa: E402
from walk import BUTTON_SCORE, click, close, find_window, key, shot, until, window_gone, \
    window_settled  # noqa: E402
from hidden_panel import origin, three_test_answers  # noqa: E402


def visible(name):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                          capture_output=True, text=True).stdout.split()


def queued(store):
    """The answers waiting in the store's queue (none while it cannot be read)."""
    try:
        db = sqlite3.connect(f"file:{store}?mode=ro", uri=True, timeout=5)
        try:
            return db.execute("SELECT COUNT(*) FROM sync_outbox o JOIN answer a"
                              " ON a.id = o.answer_id").fetchone()[0]
        finally:
            db.close()
    except sqlite3.Error:
        return 0


class RefusingServer:
    """A port of 127.0.0.1 that resets every connection at once, counting them."""

    def __init__(self):
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(16)
        self.port = self.sock.getsockname()[1]
        self.tries = 0
        self.lock = threading.Lock()
        threading.Thread(target=self._serve, daemon=True).start()

    def _serve(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            conn.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            conn.close()
            with self.lock:
                self.tries += 1

    def count(self):
        with self.lock:
            return self.tries

    def close(self):
        self.sock.close()


def run(args):
    server = RefusingServer()
    with tempfile.TemporaryDirectory() as tmp:
        app, env, store = private_copy(tmp, args.program)
        config_home = env["XDG_CONFIG_HOME"]
        os.makedirs(os.path.join(config_home, "wordstudy"))
        with open(os.path.join(config_home, "wordstudy", "server.conf"), "w") as f:
            f.write(f"[server]\nhost=127.0.0.1\nport={server.port}\ndbname=wordstudy\n"
                    "user=class_3_2\nclass=三年二班\nsslmode=disable\n")
        env.update(XDG_CONFIG_DIRS=os.path.join(tmp, "etc"), PGPASSFILE=os.path.join(tmp, "no-pgpass"))
        proc = subprocess.Popen([os.path.join(app, "wordstudy")], env=env)
        try:
            win = find_window("^蓝桔英语单词听读$")
            wait_for_store(store)
            until(server.count, "the sending thread's first try")
            window_settled(win, "the main window with its first word")
            wx, wy = origin(win)
            three_test_answers(wx, wy)
            until(lambda: queued(store) == 3, "three answers in the queue")
            assert not visible("^蓝桔英语$"), "a message box came while the server was away"
            # The thread's next look at the queue, which the report's mark shows; it waits
            # longer after each failed try (2, 4, 8 s ...).
            tried = server.count()
            until(lambda: server.count() > tried, "the sending thread's next try", timeout=40)
            click(wx + BUTTON_SCORE[0], wy + BUTTON_SCORE[1])
            report = find_window("^成绩汇报$")
            window_settled(report, "the report")
            shot(os.path.join(args.shots, "class_offline_report.png"))
            key("Escape")
            window_gone(report)
            closing = time.time()
            close(win)
            rc = proc.wait(timeout=30)
            assert rc == 0, f"program exited with {rc}"
            took = time.time() - closing
            assert took < 3, f"closing took {took:.1f} s"
        finally:
            server.close()
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        db = sqlite3.connect(f"file:{store}?mode=ro", uri=True)
        answers = db.execute("SELECT COUNT(*), COUNT(DISTINCT uid) FROM answer").fetchone()
        db.close()
        assert answers == (3, 3), f"answers, distinct ids: {answers}"
        assert queued(store) == 3, f"{queued(store)} answers queued"
    print("ok: three answers kept and queued while the class's server was away")


if __name__ == "__main__":
    under_openbox(run, walk_args())
