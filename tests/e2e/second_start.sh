#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A second start on the content folder a running copy holds says so as information and
# ends (status 1) without touching anything; the first copy goes on.
set -euo pipefail
. "$(dirname "$0")/common.sh"
program_and_shots "$@"
if inside_xvfb; then
  export SDL_AUDIODRIVER=dummy
  "$WS_WORK/app/wordstudy" & first=$!
  [ -n "$(wait_window '^蓝桔英语单词听读$')" ] || { echo "no main window"; kill $first; exit 1; }
  "$WS_WORK/app/wordstudy" & second=$!
  answer_box $second "$shots/second_start.png"
  status=0
  timeout 20 tail --pid="$second" -f /dev/null || { echo "still running after OK"; kill -9 $second $first; exit 1; }
  wait $second || status=$?
  [ "$status" -eq 1 ] || { echo "exit status $status, expected 1"; kill $first; exit 1; }
  kill -0 $first || { echo "the first copy ended"; exit 1; }
  kill -TERM $first
  wait $first || true
  exit 0
fi
copy_app "$exe"
rerun_under_xvfb 1024x768x24 "$exe" "$shots"
echo "ok: information box, exit status 1, the first copy went on"
