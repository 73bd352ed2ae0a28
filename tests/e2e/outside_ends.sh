#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Ends the program does not ask for, under a real X server of its own:
# - the display lost (the user logs out, a remote display drops): Qt ends the process through
#   exit(1), past every guard on the stack, and every content file must still be scrambled
#   again first; tried while the program idles and while a picture transition runs;
# - the main window destroyed from outside without a close request: the program ends as its
#   close box ends it (exit 0, content as before, the content lock released);
# - SIGTERM while a prompt is open (the close box waits for the prompt; the signal does not).
set -euo pipefail
. "$(dirname "$0")/common.sh"
here=$(cd "$(dirname "$0")" && pwd)
exe=$1
work=$(mktemp -d)
xpid=""
cleanup() {
  [ -n "$xpid" ] && kill -9 "$xpid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
cp -a "$(dirname "$exe")" "$work/app"
before=$(snapshot "$work/app")
export SDL_AUDIODRIVER=dummy QT_QPA_PLATFORM=xcb

# A private X server of our own, since it is killed under the program.
start_x() {
  : > "$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xpid=$!
  for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=":$(tr -d '\n' < "$work/display")"
}

stop_x() {
  kill -9 "$xpid" 2>/dev/null || true
  wait "$xpid" 2>/dev/null || true
  xpid=""
}

start_program() {
  "$work/app/wordstudy" 2>"$work/stderr" &
  pid=$!
  win=$(wait_window '蓝桔英语单词听读')
  [ -n "$win" ] || { echo "$1: main window did not appear"; kill -9 "$pid"; exit 1; }
  # The first word's transition and sound are over.
  wait_still "$win" && wait_sound_over "$work/app" || { kill -9 "$pid"; exit 1; }
}

# Waits for the program's end and checks its status and the content folder.
ended() {
  local what=$1 want=$2 status=0
  timeout 20 tail --pid="$pid" -f /dev/null || { echo "$what: still running"; kill -9 "$pid"; exit 1; }
  wait "$pid" || status=$?
  [ "$status" -eq "$want" ] || { echo "$what: exit status $status, expected $want"; cat "$work/stderr"; exit 1; }
  [ "$(snapshot "$work/app")" = "$before" ] || {
    echo "$what: content folder changed"; diff <(echo "$before") <(snapshot "$work/app") || true; exit 1; }
  echo "$what: ended with $status, content as before"
}

# Idle: only the default picture is plain.
start_x
start_program idle
stop_x
ended "display lost while idle" 1

# During a transition: the pictures were plain only while they were decoded, so none is
# plain while it runs, and none after the display goes.
start_x
start_program transition
eval "$(xdotool getwindowgeometry --shell "$win")"
shown=$(import -window "$win" rgb:- | sha1sum)
xdotool mousemove $((X + 400)) $((Y + 300)) key Right
wait_changed "$win" "$shown" || { kill -9 "$pid"; exit 1; }   # the transition runs
plain=$(cd "$work/app/Pics" && ls | grep -v '^ljy\.jpg$' | grep '\.jpg$' | head -1 || true)
[ -z "$plain" ] || { echo "transition: \"$plain\" plain while the transition runs"; kill -9 "$pid"; exit 1; }
stop_x
ended "display lost during a transition" 1

# The main window destroyed from outside; a new start then finds the content folder free.
start_x
start_program destroyed
python3 "$here/destroy_window.py" "$win"
ended "main window destroyed" 0
start_program "start after the destroyed window"
kill -TERM "$pid"
ended "start after the destroyed window" 0

# SIGTERM under the end-of-section prompt: the last number of the first section (8 words),
# then the next-word key.
start_program prompt
eval "$(xdotool getwindowgeometry --shell "$win")"
xdotool mousemove $((X + 152 + 171 + 5 * 24)) $((Y + 80 + 378)) click 1
wait_still "$win" && wait_sound_over "$work/app" || { kill -9 "$pid"; exit 1; }
xdotool mousemove $((X + 400)) $((Y + 300)) key Right
prompt=$(wait_window '^单词听读$')
[ -n "$prompt" ] || { echo "prompt: the end-of-section prompt did not appear"; kill -9 "$pid"; exit 1; }
kill -TERM "$pid"
ended "SIGTERM with the prompt open" 0
stop_x
