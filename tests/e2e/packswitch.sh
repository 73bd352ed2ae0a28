#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Switching packs with real X input: with a pack of the user's own installed, the chooser
# "选择词库" lists both packs; End and Enter choose the last unit of the user's pack. The
# program must then have scrambled every file of the sample pack and released its lock,
# run on the user's pack (locked, the chosen unit stored), and after closing leave both
# packs byte for byte as they were but for the stored unit.
set -euo pipefail
. "$(dirname "$0")/common.sh"
exe=$1
wordpack=$2
shots=$3
mkdir -p "$shots"
if ! inside_xvfb; then
  copy_app "$exe"
  cp -a "$(dirname "$exe")" "$work/mine"
  rm -f "$work/mine/wordstudy"
  export XDG_DATA_HOME=$work/share XDG_CONFIG_HOME=$work/config
  "$wordpack" install "$work/mine" --name 班级单词 >/dev/null
  rerun_under_xvfb 1280x1024x24 "$@"
  exit $?
fi

work=$WS_WORK
pack="$XDG_DATA_HOME/wordstudy/packs/班级单词"
sample_before=$(snapshot "$work/app")
pack_before=$(snapshot "$pack" | grep -v daradiraz)
held() { ! flock -n "$1" true; }

export SDL_AUDIODRIVER=dummy
"$work/app/wordstudy" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
win=$(wait_window '蓝桔英语单词听读')
[ -n "$win" ] || { echo "main window did not appear"; exit 1; }
wait_still "$win"
held "$work/app" || { echo "the sample pack is not locked"; exit 1; }
# cmdBook: twips (360, 1560), 1575 x 495.
xdotool mousemove --window "$win" 76 120 click 1
chooser=$(wait_window '选择词库')
[ -n "$chooser" ] || { echo "the chooser did not appear"; exit 1; }
wait_still "$chooser"
import -window root "$shots/chooser_packs.png"
xdotool key End Return
# The old window goes, a new one comes on the user's pack.
for _ in $(seq 1 100); do
  now=$(xdotool search --onlyvisible --name '蓝桔英语单词听读' 2>/dev/null | head -1 || true)
  [ -n "$now" ] && [ "$now" != "$win" ] && break
  sleep 0.1
done
[ -n "$now" ] && [ "$now" != "$win" ] || { echo "no new window after the switch"; exit 1; }
wait_still "$now"
import -window root "$shots/switched_pack.png"
held "$pack" || { echo "the user's pack is not open"; exit 1; }
held "$work/app" && { echo "the sample pack is still locked"; exit 1; }
[ "$(snapshot "$work/app")" = "$sample_before" ] || { echo "the sample pack was not left scrambled"; exit 1; }
grep -q '^Pack=班级单词$' "$XDG_CONFIG_HOME/wordstudy/wordstudy.conf" || { echo "the pack was not remembered"; exit 1; }
kill -TERM $pid
wait $pid || { echo "program exited with $?"; exit 1; }
trap - EXIT
[ "$(snapshot "$pack" | grep -v daradiraz)" = "$pack_before" ] || { echo "the user's pack changed"; exit 1; }
shown=$("$wordpack" show "$pack" | head -1)
[ "$shown" = "Book 1, Unit 4" ] || { echo "stored unit: $shown"; exit 1; }
echo "ok: switched from the sample pack to the user's pack; both left scrambled"
