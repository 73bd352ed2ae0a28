#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A long word sound put into a pack by hand (25 s: the packer never makes one over 6 s unless
# told, the program refuses one over 30 s) keeps the window answering: SIGTERM, and a close
# request from the window system, both sent while the sound plays, end the sound and the
# program at once, exit 0, and every content file is scrambled again as it was.
set -euo pipefail
. "$(dirname "$0")/common.sh"
exe=$1
scramble=$2
shots=$3
mkdir -p "$shots"
if ! inside_xvfb; then
  copy_app "$exe"
  sox -n -r 22050 -c 1 -b 16 "$work/long.wav" synth 25 sine 440 vol 0.5
  for f in "$work"/app/voice/*.abw; do cp "$work/long.wav" "$f"; done
  "$scramble" "$work"/app/voice/*.abw
  rerun_under_xvfb 1280x1024x24 "$@"
  exit $?
fi

work=$WS_WORK
before=$(snapshot "$work/app")
# The disk driver plays in real time, as a sound card would.
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/device.raw
for how in signal close; do
  "$work/app/wordstudy" &
  pid=$!
  win=$(wait_window '蓝桔英语单词听读')
  [ -n "$win" ] || { echo "$how: main window did not appear"; kill $pid; exit 1; }
  playing=""
  for _ in $(seq 1 50); do
    playing=$(find "$work/app/voice" -name '*.wav' | head -1)
    [ -n "$playing" ] && break
    sleep 0.1
  done
  [ -n "$playing" ] || { echo "$how: no word sound began"; kill $pid; exit 1; }
  # The first word's transition over; its sound lasts 25 s.
  wait_still "$win" || { kill $pid; exit 1; }
  import -window root "$shots/long_sound_$how.png"
  kill -0 $pid || { echo "$how: the program ended by itself"; exit 1; }
  sent=$(date +%s.%N)
  if [ $how = signal ]; then kill -TERM $pid; else python3 "$(dirname "$0")/wm_delete.py" "$win"; fi
  timeout 10 tail --pid=$pid -f /dev/null || { echo "$how: still running 10 s later"; kill -9 $pid; exit 1; }
  status=0
  wait $pid || status=$?
  took=$(echo "$(date +%s.%N) - $sent" | bc)
  [ $status -eq 0 ] || { echo "$how: exit status $status"; exit 1; }
  [ "$(echo "$took < 5" | bc)" = 1 ] || { echo "$how: took ${took}s to close"; exit 1; }
  [ "$(snapshot "$work/app")" = "$before" ] || { echo "$how: content changed or left plain"; exit 1; }
  echo "$how during a long sound: closed in ${took}s, exit 0, content as before"
done
