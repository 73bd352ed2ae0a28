#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installer under Wine, each time in a fresh Wine prefix: a silent /S install for the
# current user (no administrator rights asked), its Start-menu entry in Chinese and its
# uninstall entry; a silent uninstall that removes the program and leaves the user's packs
# and progress and the school's packs; then the same for every account (/ALLUSERS).
#   installer.sh SETUP.EXE
set -euo pipefail
setup=$(readlink -f "$1")
[ -f "$setup" ] || { echo "missing installer $1" >&2; exit 1; }
command -v wine >/dev/null || { echo "wine (wine64) is not installed" >&2; exit 1; }

work=$(mktemp -d)
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() { wineserver -k 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT
passed=0 failed=0
check() {  # description, then the test command
  local what=$1; shift
  if "$@"; then echo "PASS: $what"; passed=$((passed + 1))
  else echo "FAIL: $what"; failed=$((failed + 1)); fi
}

wineboot -i >/dev/null 2>&1
wineserver -w
user=$(wine cmd /c echo %USERNAME% 2>/dev/null | tr -d '\r')
home="$WINEPREFIX/drive_c/users/$user"
menu="Microsoft/Windows/Start Menu/Programs/蓝桔英语单词听读.lnk"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\wordstudy'

# The uninstaller runs a copy of itself from the temporary folder (so that it can remove its
# own); wineserver -w waits for that copy too.
uninstall() { wine "$1/uninstall.exe" /S "${@:2}"; wineserver -w; }

wine "$setup" /S
wineserver -w
app="$home/AppData/Local/Programs/wordstudy"
check "a silent install for this user puts the program in its own folder" test -f "$app/wordstudy.exe"
check "the Start-menu entry is named in Chinese" test -f "$home/AppData/Roaming/$menu"
check "the uninstall entry is the user's" sh -c "wine reg query '$key' /v UninstallString 2>/dev/null | grep -q uninstall.exe"

mkdir -p "$home/AppData/Roaming/wordstudy/packs/own" "$WINEPREFIX/drive_c/ProgramData/wordstudy/packs/school"
echo answers >"$home/AppData/Roaming/wordstudy/progress.sqlite"
echo pack >"$home/AppData/Roaming/wordstudy/packs/own/words.mdb"
echo pack >"$WINEPREFIX/drive_c/ProgramData/wordstudy/packs/school/words.mdb"
uninstall "$app"
check "the uninstaller removes the program and its entry" sh -c "[ ! -e '$app' ] && [ ! -e '$home/AppData/Roaming/$menu' ]"
check "the uninstaller leaves the user's progress and packs" sh -c \
  "grep -q answers '$home/AppData/Roaming/wordstudy/progress.sqlite' && [ -f '$home/AppData/Roaming/wordstudy/packs/own/words.mdb' ]"
check "the uninstaller leaves the school's packs" test -f "$WINEPREFIX/drive_c/ProgramData/wordstudy/packs/school/words.mdb"

wine "$setup" /S /ALLUSERS
wineserver -w
app="$WINEPREFIX/drive_c/Program Files/wordstudy"
check "an install for every account goes to Program Files" test -f "$app/wordstudy.exe"
check "with the Start-menu entry for every account" test -f "$WINEPREFIX/drive_c/ProgramData/$menu"
uninstall "$app" /ALLUSERS
check "its uninstaller removes it and leaves every user's data" sh -c \
  "[ ! -e '$app' ] && [ ! -e '$WINEPREFIX/drive_c/ProgramData/$menu' ] && [ -f '$home/AppData/Roaming/wordstudy/progress.sqlite' ]"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
