#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Screenshots of the reader, list, game (quiz and board), unit test and dictation with the
# random seed fixed, for comparing two builds pixel for pixel:
#   bash bench/startup/screens.sh BUILD_A/app shots/a; bash bench/startup/screens.sh BUILD_B/app shots/b
#   for f in shots/a/*.png; do compare -metric AE "$f" "shots/b/${f##*/}" null:; echo " ${f##*/}"; done
# Each run works on a private copy of the application folder with a home of its own, under
# Xvfb. The dictation entry's caret blinks, so write.png may differ by its 1 x 24 pixels.
set -euo pipefail
app=$1
out=$2
here=$(cd "$(dirname "$0")/../../tests/e2e" && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
if [ -z "${WS_SCREENS_INSIDE:-}" ]; then
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp -a "$app" "$work/app"
  WS_SCREENS_INSIDE=1 WS_SCREENS_WORK=$work python3 "$here/xdisplay.py" -- bash "$0" "$app" "$out"
  exit 0
fi
work=$WS_SCREENS_WORK
export SDL_AUDIODRIVER=dummy WORDSTUDY_TEST_SEED=20261218
export HOME=$work/home XDG_DATA_HOME=$work/home/.local/share XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME"
. "$here/common.sh"
"$work/app/wordstudy" &
pid=$!
win=$(wait_window '蓝桔英语单词听读' newest)
[ -n "$win" ] || { echo "main window did not appear"; kill $pid; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$win")"
park() { xdotool mousemove $((X + 300)) $((Y + 30)); }   # over the banner: it stops changing
press() { xdotool mousemove $((X + $1)) $((Y + $2)); sleep 0.05; xdotool click 1; park; }
park; sleep 3; import -window root "$out/reader.png"
press 76 221; sleep 3; import -window root "$out/list.png"
press 76 266; quiz=$(wait_window '认认看' newest); sleep 2; import -window root "$out/quiz.png"
python3 "$here/wm_delete.py" "$quiz"; sleep 2; import -window root "$out/game.png"
press 76 310; sleep 3; import -window root "$out/test.png"
press 76 355; sleep 3; import -window root "$out/write.png"
press 76 176; sleep 3; import -window root "$out/reader2.png"
kill $pid
wait $pid || true
