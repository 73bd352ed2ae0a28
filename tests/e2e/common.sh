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

# Until the window `$1` (or the whole screen: `root`) stands still, two looks a moment apart
# alike and not one flat colour: mapped and painted, its transition over. Fails after 15 s.
wait_still() {
  local seen="" now look
  look=$(mktemp --suffix=.ppm)
  for _ in $(seq 1 150); do
    import -window "$1" "$look" 2>/dev/null || true
    now=$(sha1sum < "$look")
    if [ "$now" = "$seen" ] && [ "$(identify -format '%k' "$look" 2>/dev/null || echo 1)" -gt 1 ]; then
      rm -f "$look"
      return 0
    fi
    seen=$now
    sleep 0.1
  done
  rm -f "$look"
  echo "window $1 did not stand still"
  return 1
}

# Until the window `$1` looks other than the grab `$2` (a sha1sum of `import -window $1 rgb:-`).
wait_changed() {
  for _ in $(seq 1 150); do
    [ "$(import -window "$1" rgb:- 2>/dev/null | sha1sum)" != "$2" ] && return 0
    sleep 0.05
  done
  echo "window $1 did not change"
  return 1
}

# Until no word sound of the program in `$1` (its application folder) is playing: the sound
# is plain only while it plays. Fails after 15 s.
wait_sound_over() {
  for _ in $(seq 1 150); do
    [ -z "$(find "$1/voice" -name '*.wav' 2>/dev/null | head -1)" ] && return 0
    sleep 0.1
  done
  echo "a word sound still plays"
  return 1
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
# once it is painted, and presses OK in it.
answer_box() {
  local box
  box=$(wait_window '^蓝桔英语$')
  [ -n "$box" ] || { echo "no message box"; kill "$1"; exit 1; }
  wait_still "$box" || { kill "$1"; exit 1; }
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
