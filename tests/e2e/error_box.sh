#!/usr/bin/env bash
# A failure the program cannot go on from (here: a wrong database password) shows a message
# box with the reason; after OK the program ends with a non-zero status, no crash, and the
# content files are all scrambled, byte for byte as before.
set -euo pipefail
. "$(dirname "$0")/common.sh"
exe=$1
shots=$2
mkdir -p "$shots"
if [ "${WS_INSIDE_XVFB:-}" = 1 ]; then
  export SDL_AUDIODRIVER=dummy
  "$WS_WORK/app/wordstudy" & pid=$!
  box=$(wait_window '^蓝桔英语$')
  [ -n "$box" ] || { echo "no message box"; kill $pid; exit 1; }
  sleep 0.5
  import -window root "$shots/error_box.png"
  eval "$(xdotool getwindowgeometry --shell "$box")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) key Return
  status=0
  timeout 20 tail --pid="$pid" -f /dev/null || { echo "still running after OK"; kill -9 $pid; exit 1; }
  wait $pid || status=$?
  [ "$status" -eq 1 ] || { echo "exit status $status, expected 1"; exit 1; }
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export WS_WORK=$work
cp -a "$(dirname "$exe")" "$work/app"
sed -i 's/^DatabasePassword=.*/DatabasePassword=notthisone/' "$work/app/wordstudy.ini"
before=$(snapshot "$work/app")
WS_INSIDE_XVFB=1 xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$exe" "$shots"
[ "$(snapshot "$work/app")" = "$before" ] || { echo "content folder changed"; exit 1; }
echo "ok: message box, exit status 1, content as before"
