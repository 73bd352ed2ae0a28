# SPDX-License-Identifier: GPL-3.0-or-later
"""What every real-window check run as a child meets it shares: its arguments and openbox."""
import argparse
import os
import subprocess
import time


def walk_args(*extra):
    """--program and --shots, and the named extra ones; the screenshots' folder made."""
    ap = argparse.ArgumentParser()
    for name in ("program", *extra, "shots"):
        ap.add_argument(f"--{name}", required=True)
    args = ap.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    return args


def under_openbox(run, args):
    """run(args) with a window manager, which gives the focus to the window clicked."""
    wm = subprocess.Popen(["openbox", "--sm-disable"], stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL)
    time.sleep(1)
    try:
        run(args)
    finally:
        wm.terminate()
        wm.wait(timeout=10)
