#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A progress store the program cannot use (here: a file that is not a database) costs the
# child nothing but the results: after the first paint one message says results will not
# be kept this time; after OK the program goes on, and the file is byte for byte as before.
set -euo pipefail
. "$(dirname "$0")/common.sh"
program_and_shots "$@"
if inside_xvfb; then
  export SDL_AUDIODRIVER=dummy XDG_DATA_HOME=$WS_WORK/share
  "$WS_WORK/app/wordstudy" & pid=$!
  answer_box $pid "$shots/progress_box.png"
  main=$(wait_window '^蓝桔英语单词听读$')
  [ -n "$main" ] || { echo "the program did not go on"; kill $pid; exit 1; }
  kill -0 $pid || { echo "the program ended"; exit 1; }
  kill -TERM $pid
  wait $pid
  exit 0
fi
copy_app "$exe"
mkdir -p "$work/share/wordstudy"
head -c 6000 /dev/urandom > "$work/share/wordstudy/progress.sqlite"
before=$(sha1sum < "$work/share/wordstudy/progress.sqlite")
rerun_under_xvfb 1024x768x24 "$exe" "$shots"
[ "$(sha1sum < "$work/share/wordstudy/progress.sqlite")" = "$before" ] || { echo "the store was changed"; exit 1; }
[ "$(ls "$work/share/wordstudy")" = progress.sqlite ] || { echo "files beside the store"; exit 1; }
echo "ok: one message, the program goes on, the store as before"
