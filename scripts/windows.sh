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
# The packer's own libraries (the packer for Windows waits for Qt Svg and mdbtools).
for recipe in libsndfile libsamplerate espeakng; do
  bash "$win/deps.sh" "$recipe" || echo "windows: the packer's $recipe did not build" >&2
done

if [ ! -f "$build/build.ninja" ]; then
  cmake -G Ninja -S "$here" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$win/toolchain-mingw64.cmake" \
    -DWS_WIN_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake -DCMAKE_BUILD_TYPE=Release
else
  cmake "$build" >/dev/null
fi
cmake --build "$build" --parallel "$jobs"

bash "$here/tests/windows/layers.sh" "$build" "$prefix"

version=$(sed -n 's/^project(wordstudy VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
setup=$build/wordstudy-$version-setup.exe
stage=$build/stage
rm -rf "$stage" && mkdir -p "$stage"
gccdir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
# The DLLs a Qt Widgets program loads and Qt's plugins, in the folders Qt looks in beside it.
stage_runtime() {
  local dll plugin
  for dll in Qt6Core Qt6Gui Qt6Widgets "$@"; do cp "$prefix/bin/$dll.dll" "$stage/"; done
  cp "$gccdir/libstdc++-6.dll" "$gccdir/libgcc_s_seh-1.dll" \
     /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll "$stage/"
  for plugin in platforms/qwindows styles/qwindowsvistastyle; do
    mkdir -p "$stage/$(dirname "$plugin")"
    cp "$prefix/plugins/$plugin.dll" "$stage/$plugin.dll"
  done
}
if [ ${#missing[@]} -eq 0 ]; then
  # The program beside its content pack and subset faces (made by the Linux build), the
  # libraries it loads, the SQL drivers and the JPEG reader, and the translations where the
  # program looks for them.
  linux=${WS_BUILD_DIR:-$here/build}
  [ -d "$linux/app" ] || WS_BUILD_DIR=$linux bash "$here/scripts/build.sh"
  cp "$build/app/wordstudy.exe" "$stage/"
  (cd "$linux/app" && cp -r AppPics Pics appvoice voice fonts ./*.dae wordstudy.ini "$stage/")
  stage_runtime Qt6Sql Qt6PrintSupport sqlite3 SDL2 libpq
  cp "$prefix"/bin/libmdb*.dll "$stage/"
  for plugin in sqldrivers/qsqlite sqldrivers/qsqlpsql imageformats/qjpeg; do
    mkdir -p "$stage/$(dirname "$plugin")"
    cp "$prefix/plugins/$plugin.dll" "$stage/$plugin.dll"
  done
  # Ours and Qt's catalogues in one folder beside the program; qt.conf points Qt there.
  mkdir -p "$stage/translations"
  cp "$build"/share/wordstudy/translations/*.qm /usr/share/qt6/translations/qtbase_zh_CN.qm \
     "$stage/translations/"
  printf '[Paths]\nPrefix=.\nTranslations=translations\n' >"$stage/qt.conf"
  makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$setup" "$win/wordstudy.nsi"
  bash "$here/tests/windows/installer.sh" "$setup"
  bash "$here/tests/windows/first_window.sh" "$setup" "$build/shots"
  echo "windows: $setup ($(du -k "$setup" | cut -f1) KiB)"
else
  # No program to install: the installer and the first-window check still run, on a stand-in
  # window with the program's caption.
  cp "$build/bin/standin_window.exe" "$stage/wordstudy.exe"
  stage_runtime
  makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$build/stand-in-setup.exe" \
    "$win/wordstudy.nsi"
  bash "$here/tests/windows/installer.sh" "$build/stand-in-setup.exe"
  bash "$here/tests/windows/first_window.sh" "$build/stand-in-setup.exe" "$build/shots" --stand-in
  echo "windows: not built for want of ${missing[*]} (see $cache/logs): no installer" >&2
  exit 1
fi
