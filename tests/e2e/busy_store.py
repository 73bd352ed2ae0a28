#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A progress store held locked by another program loses no answer, with real X input.

The program starts on a store of its own; once it has opened it, the `sqlite3` shell takes
the write lock (BEGIN EXCLUSIVE) and holds it for a few seconds while three unit-test
questions are answered with real clicks. No message box comes, and after the lock is gone
the store holds the three answers, each once, in one round. Then the same with the window
closed a second after the answers while the lock is still held: the program ends (exit 0)
without them written, and the next start writes them, each once.
"""
import os
import sqlite3
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from openbox_run import private_copy, under_openbox, wait_for_store, walk_args  # noqa: E402
from walk import close, find_window, shot  # noqa: E402
from hidden_panel import origin, three_test_answers  # noqa: E402

HOLD_SECONDS = 6


def visible(name):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                          capture_output=True, text=True).stdout.split()


def counts(store):
    db = sqlite3.connect(f"file:{store}?mode=ro", uri=True)
    answers = db.execute("SELECT COUNT(*), COUNT(DISTINCT uid), COUNT(DISTINCT round_id)"
                         " FROM answer").fetchone()
    answered = db.execute("SELECT SUM(answered) FROM study_round").fetchone()[0]
    db.close()
    return answers, answered


def release(holder):
    holder.stdin.write("ROLLBACK;\n.quit\n")
    holder.stdin.close()
    holder.wait(timeout=10)


def locked_answers(app, env, store, args, close_held):
    """Three answers while the lock is held; the window closed after the lock is gone, or
    (close_held) a second after the answers, the lock held until the program has ended."""
    proc = subprocess.Popen([os.path.join(app, "wordstudy")], env=env)
    holder = None
    try:
        win = find_window("^蓝桔英语单词听读$")
        wait_for_store(store)
        time.sleep(1)
        holder = subprocess.Popen(["sqlite3", store], stdin=subprocess.PIPE, text=True)
        holder.stdin.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n")
        holder.stdin.flush()
        held_at = time.time()
        time.sleep(0.5)

        wx, wy = origin(win)
        three_test_answers(wx, wy)
        assert time.time() - held_at < HOLD_SECONDS, "the answers took longer than the lock"
        if not close_held:
            shot(os.path.join(args.shots, "busy_store.png"))
        assert not visible("^蓝桔英语$"), "a message box came while the store was busy"
        if close_held:
            time.sleep(1)
            close(win)
            rc = proc.wait(timeout=30)
            assert rc == 0, f"program exited with {rc}"
        else:
            time.sleep(max(0.0, HOLD_SECONDS - (time.time() - held_at)))
        # Closed under the lock, the program ends while it is still held: longer than its
        # last wait for the store.
        release(holder)
        if not close_held:
            time.sleep(1.5)  # the next retry writes what waited
            assert not visible("^蓝桔英语$"), "a message box came after the lock was gone"
            close(win)
            rc = proc.wait(timeout=30)
            assert rc == 0, f"program exited with {rc}"
    finally:
        if holder and holder.poll() is None:
            holder.kill()
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def run(args):
    with tempfile.TemporaryDirectory() as tmp:
        app, env, store = private_copy(tmp, args.program)
        locked_answers(app, env, store, args, close_held=False)
        answers, answered = counts(store)
        assert answers == (3, 3, 1), f"answers, distinct ids, rounds: {answers}"
        assert answered == 3, f"the round counts {answered} answers"

        locked_answers(app, env, store, args, close_held=True)
        assert counts(store)[0][0] == 3, "answers written under another program's lock"
        folder = os.path.dirname(store)
        assert any(n.startswith("progress.sqlite.pending-") for n in os.listdir(folder)), \
            "the waiting answers were not kept"
        proc = subprocess.Popen([os.path.join(app, "wordstudy")], env=env)
        try:
            win = find_window("^蓝桔英语单词听读$")
            end = time.time() + 20
            while counts(store)[0][0] < 6 and time.time() < end:
                time.sleep(0.2)
            close(win)
            rc = proc.wait(timeout=30)
            assert rc == 0, f"program exited with {rc}"
        finally:
            if proc.poll() is None:
                proc.kill()
                proc.wait()
        answers, answered = counts(store)
        assert answers == (6, 6, 2), f"answers, distinct ids, rounds after the next start: {answers}"
        assert answered == 6, f"the rounds count {answered} answers"
        assert not any(n.startswith("progress.sqlite.pending-") for n in os.listdir(folder)), \
            "the kept answers' file is still there"
    print("ok: three answers given while the store was locked, each stored once after; three"
          " more with the window closed under the lock, written once by the next start")


if __name__ == "__main__":
    under_openbox(run, walk_args())
