#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A failure the program cannot go on from (here: a wrong database password) shows a message
# box with the reason; after OK the program ends with a non-zero status, no crash, and the
# content files are all scrambled, byte for byte as before.
set -euo pipefail
. "$(dirname "$0")/common.sh"
program_and_shots "$@"
if inside_xvfb; then
  export SDL_AUDIODRIVER=dummy
  "$WS_WORK/app/wordstudy" & pid=$!
  answer_box $pid "$shots/error_box.png"
  status=0
  timeout 20 tail --pid="$pid" -f /dev/null || { echo "still running after OK"; kill -9 $pid; exit 1; }
  wait $pid || status=$?
  [ "$status" -eq 1 ] || { echo "exit status $status, expected 1"; exit 1; }
  exit 0
fi
copy_app "$exe"
sed -i 's/^DatabasePassword=.*/DatabasePassword=notthisone/' "$work/app/wordstudy.ini"
before=$(snapshot "$work/app")
rerun_under_xvfb 1024x768x24 "$exe" "$shots"
[ "$(snapshot "$work/app")" = "$before" ] || { echo "content folder changed"; exit 1; }
echo "ok: message box, exit status 1, content as before"
