#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A progress store held locked by another program loses no answer, with real X input.

The program starts on a store of its own; once it has opened it, the `sqlite3` shell takes
the write lock (BEGIN EXCLUSIVE) and holds it for a few seconds while three unit-test
questions are answered with real clicks. No message box comes, and after the lock is gone
the store holds the three answers, each once, in one round. Then three more with the window
closed right after them while the lock is still held: the program ends (exit 0) without
them written, keeps them beside the store, and the next start writes them, each once.
"""
import os
import sqlite3
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from openbox_run import private_copy, under_openbox, wait_for_made_store, walk_args  # noqa: E402
from walk import close, find_window, shot, until, window_settled  # noqa: E402
from hidden_panel import origin, three_test_answers  # noqa: E402

HOLD_SECONDS = 10


def visible(name):
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name],
                          capture_output=True, text=True).stdout.split()


def answer_count(store):
    try:
        db = sqlite3.connect(f"file:{store}?mode=ro", uri=True, timeout=5)
        try:
            return db.execute("SELECT COUNT(*) FROM answer").fetchone()[0]
        finally:
            db.close()
    except sqlite3.Error:
        return 0


def counts(store):
    db = sqlite3.connect(f"file:{store}?mode=ro", uri=True)
    answers = db.execute("SELECT COUNT(*), COUNT(DISTINCT uid), COUNT(DISTINCT round_id)"
                         " FROM answer").fetchone()
    answered = db.execute("SELECT SUM(answered) FROM study_round").fetchone()[0]
    db.close()
    return answers, answered


def pending(store):
    folder = os.path.dirname(store)
    return [n for n in os.listdir(folder) if n.startswith("progress.sqlite.pending-")]


def locked_answers(app, env, store, args, before, close_held):
    """Three answers while the lock is held; the window closed once they are written after
    the lock, or (close_held) right after them, the lock held until the program has ended."""
    proc = subprocess.Popen([os.path.join(app, "wordstudy")], env=env)
    holder = None
    try:
        win = find_window("^蓝桔英语单词听读$")
        wait_for_made_store(store)
        window_settled(win, "the main window with its first word")
        holder = subprocess.Popen(["sqlite3", store], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, text=True)
        holder.stdin.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n")
        holder.stdin.flush()
        assert holder.stdout.readline().strip() == "held", "sqlite3 did not take the lock"
        held_at = time.time()

        wx, wy = origin(win)
        three_test_answers(wx, wy)
        assert time.time() - held_at < HOLD_SECONDS, "the answers took longer than the lock"
        if not close_held:
            shot(os.path.join(args.shots, "busy_store.png"))
        assert not visible("^蓝桔英语$"), "a message box came while the store was busy"
        if close_held:
            close(win)
            rc = proc.wait(timeout=30)
            assert rc == 0, f"program exited with {rc}"
        else:
            # The other program keeps its lock for its own while, whatever the clicks took.
            time.sleep(max(0.0, HOLD_SECONDS - (time.time() - held_at)))
        holder.stdin.write("ROLLBACK;\n.quit\n")
        holder.stdin.close()
        holder.wait(timeout=10)
        if not close_held:
            until(lambda: answer_count(store) == before + 3, "the three answers written after the lock")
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
        locked_answers(app, env, store, args, 0, close_held=False)
        answers, answered = counts(store)
        assert answers == (3, 3, 1), f"answers, distinct ids, rounds: {answers}"
        assert answered == 3, f"the round counts {answered} answers"

        # Closed under the lock: kept for the next start, not lost.
        locked_answers(app, env, store, args, 3, close_held=True)
        assert answer_count(store) == 3, "answers written under another program's lock"
        assert pending(store), "the waiting answers were not kept"
        proc = subprocess.Popen([os.path.join(app, "wordstudy")], env=env)
        try:
            win = find_window("^蓝桔英语单词听读$")
            until(lambda: answer_count(store) == 6, "the kept answers written by the next start")
            until(lambda: not pending(store), "the kept answers' file removed once written")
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
    print("ok: three answers given while the store was locked, each stored once after; three"
          " more with the window closed under the lock, written once by the next start")


if __name__ == "__main__":
    under_openbox(run, walk_args())
