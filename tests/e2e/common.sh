# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the real-window check scripts (sourced).

# The content files of a folder with their hashes, the program and the per-user stamp and manifest left
# out, so two snapshots are equal exactly when every content file is byte for byte the same.
snapshot() {
  (cd "$1" && find . -type f ! -name wordstudy ! -name .installed-pack ! -name .installed-files -exec sha1sum {} + | sort)
}

# The arguments most checks take: the program ($exe) and the screenshot folder ($shots, made).
program_and_shots() {
  exe=$1
  shots=$2
  mkdir -p "$shots"
}

# The id of the first visible window whose name matches the pattern (the newest with a second
# argument `newest`), waiting up to 10 s; empty when none appears.
wait_window() {
  local win="" pick="head -1"
  [ "${2:-}" = newest ] && pick="tail -1"
  for _ in $(seq 1 100); do
    win=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | $pick || true)
    [ -n "$win" ] && break
    sleep 0.1
  done
  echo "$win"
}

# A private work folder in $work and $WS_WORK, removed on exit, with a copy of the
# application folder of the program `$1` as app/.
copy_app() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  export WS_WORK=$work
  cp -a "$(dirname "$1")" "$work/app"
}

# Waits for the program's message box (the program being `$1`), takes the screenshot `$2`
# after `$3` seconds for it to paint, and presses OK in it.
answer_box() {
  local box
  box=$(wait_window '^蓝桔英语$')
  [ -n "$box" ] || { echo "no message box"; kill "$1"; exit 1; }
  sleep "$3"
  import -window root "$2"
  eval "$(xdotool getwindowgeometry --shell "$box")"
  xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) key Return
}

# Each check runs twice: outside, it makes its work folder and reruns itself under Xvfb
# (a screen of `$1`, its own arguments after); inside, where inside_xvfb holds, it drives
# the program.
inside_xvfb() { [ "${WS_INSIDE_XVFB:-}" = 1 ]; }
rerun_under_xvfb() {
  local screen=$1
  shift
  WS_INSIDE_XVFB=1 python3 "$(dirname "${BASH_SOURCE[0]}")/xdisplay.py" --screen "$screen" -- bash "$0" "$@"
}
