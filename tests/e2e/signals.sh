#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SIGTERM, SIGINT and SIGHUP close the program the way its close box does: exit status 0,
# and every content file scrambled again, byte for byte as before. Each signal is sent once
# while the program idles and once early, while the first word is still being shown.
set -euo pipefail
. "$(dirname "$0")/common.sh"
exe=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -a "$(dirname "$exe")" "$work/app"
before=$(snapshot "$work/app")
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
for sig in TERM INT HUP; do
  for delay in 0.4 2.5; do
    "$work/app/wordstudy" &
    pid=$!
    sleep "$delay"
    kill -s "$sig" "$pid"
    status=0
    timeout 20 tail --pid="$pid" -f /dev/null || { echo "SIG$sig after ${delay}s: still running"; kill -9 "$pid"; exit 1; }
    wait "$pid" || status=$?
    [ "$status" -eq 0 ] || { echo "SIG$sig after ${delay}s: exit status $status"; exit 1; }
    [ "$(snapshot "$work/app")" = "$before" ] || { echo "SIG$sig after ${delay}s: content folder changed"; exit 1; }
    echo "SIG$sig after ${delay}s: closed, exit 0, content as before"
  done
done
