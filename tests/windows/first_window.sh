#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Under Wine on Xvfb, in a fresh Wine prefix: the installer installs silently, the program
# starts to its first window (found by its caption), a screenshot of it is kept, a polite
# close (the close box's WM_DELETE_WINDOW) ends it, and every content file of the program's
# folder is byte for byte as before the start, scrambled again.
#   first_window.sh SETUP.EXE SHOTS-FOLDER [--stand-in]
# --stand-in: the installer holds a stand-in window and no content, so there is none to compare.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
setup=$(readlink -f "$1")
shots=$2
standin=${3:-}
[ -f "$setup" ] || { echo "missing installer $1" >&2; exit 1; }
for tool in wine Xvfb xdotool import; do
  command -v $tool >/dev/null || { echo "$tool is not installed" >&2; exit 1; }
done
mkdir -p "$shots"
work=$(mktemp -d)
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb=""
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
passed=0 failed=0
check() {
  local what=$1; shift
  if "$@"; then echo "PASS: $what"; passed=$((passed + 1))
  else echo "FAIL: $what"; failed=$((failed + 1)); fi
}
# Waits up to $1 seconds for the command after it to succeed.
within() {
  local end=$((SECONDS + $1)); shift
  until "$@"; do [ $SECONDS -lt $end ] || return 1; sleep 0.2; done
}

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
numbered() { [ -s "$work/display" ]; }
within 30 numbered || { echo "Xvfb gave no display" >&2; exit 1; }
DISPLAY=:$(head -1 "$work/display")
export DISPLAY

wineboot -i >/dev/null 2>&1
wineserver -w
user=$(wine cmd /c echo %USERNAME% 2>/dev/null | tr -d '\r')
app="$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/wordstudy"
wine "$setup" /S
wineserver -w
check "the silent install puts the program in place" test -f "$app/wordstudy.exe"

content() { (cd "$app" && find . -type f \( -name '*.dae' -o -path './Pics/*' -o -path './voice/*' \) -exec sha1sum {} + | sort); }
before=$(content)
files=$(printf '%s' "$before" | grep -c . || true)
[ "$standin" = --stand-in ] || check "the program's folder holds content files ($files)" test "$files" -gt 0

start=$SECONDS
wine "$app/wordstudy.exe" >"$work/run.log" 2>&1 &
runner=$!
window() { win=$(xdotool search --onlyvisible --name '^蓝桔英语单词听读$' 2>/dev/null | head -1); [ -n "$win" ]; }
win=""
check "the first window appears with its caption" within 90 window
echo "first window after $((SECONDS - start)) s"
if [ -n "$win" ]; then
  # A moment for the first paint: two grabs alike.
  same() { import -window "$win" "$work/a.png" 2>/dev/null; sleep 0.3
           import -window "$win" "$work/b.png" 2>/dev/null; cmp -s "$work/a.png" "$work/b.png"; }
  within 20 same || true
  cp "$work/b.png" "$shots/windows_first_window.png"
  echo "screenshot: $shots/windows_first_window.png ($(identify -format '%wx%h' "$shots/windows_first_window.png"))"
  python3 "$here/../e2e/wm_delete.py" "$win"
  gone() { ! kill -0 "$runner" 2>/dev/null; }
  check "a polite close ends the program" within 30 gone
fi
wineserver -w
check "all $files content files are as before the start (scrambled again)" test "$before" = "$(content)"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
