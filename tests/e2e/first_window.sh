#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the built program on a private copy of its application folder under Xvfb, waits for
# the main window, takes a screenshot and checks that a word's picture is on show, and that
# the start-up left Qt's other image-format plugins (TIFF, WebP, MNG … with their libraries)
# unloaded: the pictures are JPEG, the program's own PNGs are read with their format named;
# and, where the build made the small copies of the Chinese faces, that the full faces stay
# unopened.
set -euo pipefail
. "$(dirname "$0")/common.sh"
here=$(cd "$(dirname "$0")" && pwd)
program_and_shots "$@"
run() {
  export SDL_AUDIODRIVER=dummy
  "$work/app/wordstudy" &
  pid=$!
  win=$(wait_window '蓝桔英语单词听读')
  [ -n "$win" ] || { echo "main window did not appear"; kill $pid; exit 1; }
  wait_still "$win" || { kill $pid; exit 1; }
  import -window root "$shots/first_window.png"
  plugins=$(grep -o '/imageformats/[^ ]*' "/proc/$pid/maps" | sort -u | grep -v '/libqjpeg.so$' || true)
  [ -z "$plugins" ] || { echo "start-up loaded image-format plugins:" $plugins; kill $pid; exit 1; }
  # With the build's small copies of the Chinese faces, the full faces stay unopened.
  if ls "$work/app/fonts/"*.ttf >/dev/null 2>&1; then
    full=$(grep -oE '/[^ ]*/(uming|ukai)\.ttc' "/proc/$pid/maps" | sort -u || true)
    [ -z "$full" ] || { echo "start-up opened the full faces:" $full; kill $pid; exit 1; }
  fi
  eval "$(xdotool getwindowgeometry --shell "$win")"
  # Picture1's inner area: panel area at (152, 80), picture box at (104, 112) in it, 1 px border.
  px=$((X + 152 + 104 + 1)); py=$((Y + 80 + 112 + 1))
  convert "$shots/first_window.png" -crop 400x260+$px+$py +repage "$work/picture.png"
  spread=$(convert "$work/picture.png" -colorspace gray -format '%[fx:standard_deviation]' info:)
  echo "picture spread: $spread"
  python3 "$here/wm_delete.py" "$win"
  for _ in $(seq 1 50); do kill -0 $pid 2>/dev/null || break; sleep 0.1; done
  kill -0 $pid 2>/dev/null && { kill $pid; echo "program did not end on close"; exit 1; }
  wait $pid || { echo "program exited with $?"; exit 1; }
  awk -v s="$spread" 'BEGIN { exit !(s > 0.02) }' || { echo "no picture on show"; exit 1; }
}
if inside_xvfb; then
  work=$WS_WORK
  run
  exit 0
fi

copy_app "$exe"
before=$(snapshot "$work/app")
rerun_under_xvfb 1280x1024x24 "$exe" "$shots"

after=$(snapshot "$work/app")
[ "$before" = "$after" ] || { echo "content folder changed"; diff <(echo "$before") <(echo "$after") | head; exit 1; }
echo "ok: window, picture, no needless image plugins or faces, clean content folder"
