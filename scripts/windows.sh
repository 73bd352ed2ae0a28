#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build: installs the cross tools, cross-builds the dependencies from Debian's
# source packages into a cache outside the clone (rebuilt only when a Debian version
# changes), builds the program for Windows into build-windows/, runs its checks under Wine,
# and makes the installer wordstudy-VERSION-setup.exe when the program could be built.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
win=$here/packaging/windows
cache=${WS_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/wordstudy-windows}
prefix=$cache/prefix
build=${WS_WIN_BUILD_DIR:-$here/build-windows}
jobs=${WS_WIN_JOBS:-8}
export WS_WIN_CACHE=$cache WS_WIN_JOBS=$jobs

bash "$win/install-tools.sh"

missing=()
for recipe in sqlite3 qtbase libpq qtpsql sdl2 mdbtools; do
  if ! bash "$win/deps.sh" "$recipe"; then
    # Everything after this still builds what does without it, then the run fails.
    missing+=("$recipe")
    [ "$recipe" = mdbtools ] || exit 1
  fi
done

if [ ! -f "$build/build.ninja" ]; then
  cmake -G Ninja -S "$here" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$win/toolchain-mingw64.cmake" \
    -DWS_WIN_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DCMAKE_BUILD_TYPE=Release
else
  cmake "$build" >/dev/null
fi
cmake --build "$build" --parallel "$jobs"

bash "$here/tests/windows/filelayer.sh" "$build" "$prefix"

if [ ${#missing[@]} -gt 0 ]; then
  echo "windows: not built for want of ${missing[*]} (see $cache/logs): no installer" >&2
  exit 1
fi
