#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The program looks the same under any desktop theme: the message box, the reader, the unit
# chooser, the score report and the help, each shot under the light look (no theme), GTK's
# dark Adwaita and its inverted high contrast, must be pixel for pixel the light ones. (Under
# the dark theme the side buttons, boxes and the report's caption used to turn white on the
# lavender, and the chooser's list dark.) The keyboard's focus too, on a panel button and on
# an icon: the same designed frame under every theme, which the controls' own check holds at
# 3:1 or more against what it covers.
set -euo pipefail
. "$(dirname "$0")/common.sh"
here=$(cd "$(dirname "$0")" && pwd)
program_and_shots "$@"

# One run under the theme named $1 (the environment after it): a screenshot of each window.
shots_of() {
  # The same folder each time: the report names the store's path.
  local name=$1 dir=$WS_WORK/run pid main win
  shift
  rm -rf "$dir"
  mkdir -p "$dir/share/wordstudy"
  # A store the program cannot use, for its one message box.
  head -c 6000 /dev/zero | tr '\0' x > "$dir/share/wordstudy/progress.sqlite"
  env "$@" SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$dir/share" XDG_CONFIG_HOME="$dir/config" \
    "$WS_WORK/app/wordstudy" & pid=$!
  xdotool mousemove 0 0
  answer_box $pid "$dir/box.png"
  main=$(wait_window '^蓝桔英语单词听读$')
  [ -n "$main" ] || { echo "$name: no main window"; kill $pid; exit 1; }
  xdotool mousemove 0 0
  wait_still "$main" || { kill $pid; exit 1; }
  import -window root "$dir/reader.png"
  eval "$(xdotool getwindowgeometry --shell "$main")"
  local wx=$X wy=$Y
  # Back from the picture: 使用帮助, then on to the 游戏 icon; then the picture takes the keys again.
  xdotool windowfocus --sync "$main" key --delay 150 shift+Tab shift+Tab
  sleep 0.5
  import -window root "$dir/focus_button.png"
  xdotool key --delay 150 shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
  sleep 0.5
  import -window root "$dir/focus_icon.png"
  for step in "76 120 选择词库 chooser" "76 400 成绩汇报 report" "76 496 帮助 help"; do
    set -- $step
    xdotool mousemove $((wx + $1)) $((wy + $2)) click 1 mousemove 0 0
    win=$(wait_window "^$3\$")
    [ -n "$win" ] || { echo "$name: no window $3"; kill $pid; exit 1; }
    wait_still "$win" || { kill $pid; exit 1; }
    import -window root "$dir/$4.png"
    python3 "$here/wm_delete.py" "$win"
    for _ in $(seq 1 50); do xdotool search --onlyvisible --name "^$3\$" >/dev/null 2>&1 || break; sleep 0.1; done
  done
  kill -TERM $pid
  wait $pid || true
  # The banner's advert line (lblAD) turns every 2 s, whenever a look is taken: left out.
  for f in "$dir"/*.png; do
    convert "$f" -fill gray -draw "rectangle $((wx + 200)),$((wy + 24)) $((wx + 456)),$((wy + 42))" "$f"
  done
  for f in "$dir"/*.png; do mv "$f" "$shots/theme_${name}_$(basename "$f")"; done
}

if inside_xvfb; then
  shots_of light QT_QPA_PLATFORMTHEME=
  shots_of dark QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
  shots_of contrast QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=HighContrastInverse
  exit 0
fi

copy_app "$exe"
rerun_under_xvfb 1280x1024x24 "$exe" "$shots"
faults=0
for theme in dark contrast; do
  for screen in box reader focus_button focus_icon chooser report help; do
    differ=$(compare -metric AE "$shots/theme_light_$screen.png" "$shots/theme_${theme}_$screen.png" null: 2>&1 || true)
    [ "$differ" = 0 ] || { echo "$theme: the $screen differs from the light look in $differ pixels"; faults=1; }
  done
done
[ $faults = 0 ] || exit 1
echo "ok: message box, reader, the focus, chooser, report and help the same under light, dark and high-contrast themes"
