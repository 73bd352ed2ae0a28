#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-builds the program's dependencies for 64-bit Windows from Debian's source packages
# into a cache outside the clone. Each recipe is keyed by the Debian versions of its sources,
# of the recipes it builds on and of this file, and is rebuilt only when that key changes.
#   deps.sh [recipe...]    (no argument: all of them, in order)
set -euo pipefail
shopt -s inherit_errexit
here=$(cd "$(dirname "$0")" && pwd)
cache=${WS_WIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/wordstudy-windows}
prefix=$cache/prefix
jobs=${WS_WIN_JOBS:-8}
triple=x86_64-w64-mingw32
toolchain=$here/toolchain-mingw64.cmake
export WS_WIN_PREFIX=$prefix
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH=
mkdir -p "$cache/src" "$cache/build" "$cache/logs" "$prefix/bin" "$prefix/lib/pkgconfig" \
         "$prefix/include" "$prefix/.stamps"

# The newest version of a source package the archive offers.
debver() {
  apt-cache showsrc "$1" | awk '/^Version:/{print $2}' |
    while read -r v; do echo "$v"; done | sort -V | tail -1 |
    { read -r v || true; [ -n "${v:-}" ] || { echo "no source package $1" >&2; exit 1; }; echo "$v"; }
}

# Unpacks a source package once per version; prints its folder.
srcdir() {
  local pkg=$1 ver dir
  ver=$(debver "$pkg")
  dir=$cache/src/$pkg-$ver
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$dir.tmp" && mkdir -p "$dir.tmp"
    if ! (cd "$dir.tmp" && apt-get source -qq "$pkg=$ver" >/dev/null); then
      echo "apt-get source $pkg=$ver failed: the archive does not serve its files" >&2
      rm -rf "$dir.tmp"
      exit 1
    fi
    mv "$(find "$dir.tmp" -mindepth 1 -maxdepth 1 -type d | head -1)" "$dir"
    rm -rf "$dir.tmp"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

toolchain_hash=$(sha256sum "$toolchain" | cut -c1-16)
key() {  # recipe name, its source packages, then +recipes it builds on
  local name=$1; shift
  # The recipe's own steps, not the whole file: a change to one recipe rebuilds only it
  # and what builds on it.
  local steps k
  steps=$(declare -f "build_$name" cmake_cross | sha256sum | cut -c1-16)
  k="$toolchain_hash $steps"
  for s in "$@"; do
    case $s in
      +*) k+=" $s:$(cat "$prefix/.stamps/${s#+}" 2>/dev/null)" ;;
      *) k+=" $s=$(debver "$s")" ;;
    esac
  done
  echo "$k" | sha256sum | cut -c1-16
}
fresh() { [ -f "$prefix/.stamps/$1" ] && [ "$(cat "$prefix/.stamps/$1")" = "$2" ]; }
run() {  # recipe name, key; the recipe's function does the work, its output in a log
  local name=$1 k=$2
  if fresh "$name" "$k"; then echo "windows deps: $name is up to date"; return; fi
  echo "windows deps: building $name (log: $cache/logs/$name.log)"
  local t0=$SECONDS
  # Not in an if: a recipe's failing step must stop it (errexit is off inside conditions).
  local rc=0
  set +e
  (set -e; "build_$name") >"$cache/logs/$name.log" 2>&1
  rc=$?
  set -e
  if [ $rc -ne 0 ]; then
    tail -30 "$cache/logs/$name.log" >&2
    echo "windows deps: $name failed" >&2
    exit 1
  fi
  echo "$k" >"$prefix/.stamps/$name"
  echo "windows deps: $name built in $((SECONDS - t0)) s"
}

cmake_cross() {  # source, build folder, extra options
  local src=$1 bld=$2; shift 2
  rm -rf "$bld"
  cmake -G Ninja -S "$src" -B "$bld" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DWS_WIN_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_BUILD_TYPE=Release "$@"
  cmake --build "$bld" --parallel "$jobs"
  cmake --install "$bld"
}

# SQLite: Debian's tree makes the amalgamation with host tools, which is then built as a DLL.
build_sqlite3() {
  local src bld=$cache/build/sqlite3
  src=$(srcdir sqlite3)
  rm -rf "$bld" && mkdir -p "$bld" && cd "$bld"
  "$src/configure" --disable-tcl
  make sqlite3.c
  $triple-gcc-posix -O2 -shared -DSQLITE_API='__declspec(dllexport)' -DSQLITE_THREADSAFE=1 \
    -DSQLITE_ENABLE_COLUMN_METADATA -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_MATH_FUNCTIONS \
    sqlite3.c -o sqlite3.dll -Wl,--out-implib,libsqlite3.dll.a
  cp sqlite3.dll "$prefix/bin/"
  cp libsqlite3.dll.a "$prefix/lib/"
  cp sqlite3.h sqlite3ext.h "$prefix/include/"
  local ver
  ver=$(cat "$src/VERSION")
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: SQLite\nDescription: SQL database engine\nVersion: %s\nLibs: -L${libdir} -lsqlite3\nCflags: -I${includedir}\n' \
    "$prefix" "$ver" >"$prefix/lib/pkgconfig/sqlite3.pc"
}

# Qt Base: only the modules and features the program uses. The host tools (moc, rcc, uic)
# are Debian's own; SQLite is the one above; the tablet header Debian's source leaves out
# is not needed with tablet events off; the Windows platform plugin needs OpenGL.
build_qtbase() {
  local src
  src=$(srcdir qt6-base)
  cmake_cross "$src" "$cache/build/qtbase" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DQT_BUILD_BENCHMARKS=OFF -DQT_BUILD_MANUAL_TESTS=OFF \
    -DFEATURE_sql=ON -DFEATURE_system_sqlite=ON -DFEATURE_sql_sqlite=ON \
    -DFEATURE_sql_psql=OFF -DFEATURE_sql_odbc=OFF -DFEATURE_sql_mysql=OFF \
    -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_opengl=ON -DINPUT_opengl=desktop \
    -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_testlib=OFF -DFEATURE_concurrent=OFF \
    -DFEATURE_xml=OFF -DFEATURE_sql_model=ON -DFEATURE_printsupport=ON \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF \
    -DFEATURE_vulkan=OFF -DFEATURE_accessibility=ON -DFEATURE_imageformat_jpeg=ON \
    -DFEATURE_imageformat_png=ON
}

# The PostgreSQL client library only (what Qt's driver links), without readline, zlib or ICU.
build_libpq() {
  local src bld=$cache/build/libpq
  src=$(srcdir postgresql-15)
  rm -rf "$bld" && mkdir -p "$bld" && cd "$bld"
  "$src/configure" --host=$triple --prefix="$prefix" CC=$triple-gcc-posix \
    --without-readline --without-zlib --without-icu --without-llvm --disable-nls
  make -C src/include -j"$jobs"
  make -C src/common -j"$jobs"
  make -C src/port -j"$jobs"
  make -C src/interfaces/libpq -j"$jobs"
  make -C src/include install
  make -C src/interfaces/libpq install
}

# Qt's PostgreSQL driver, built on its own against the Qt Base above.
build_qtpsql() {
  local src
  src=$(srcdir qt6-base)
  # PostgreSQL's MinGW build names its import library libpq.a.
  cmake_cross "$src/src/plugins/sqldrivers" "$cache/build/qtpsql" -DQT_HOST_PATH=/usr \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DFEATURE_sql_psql=ON -DFEATURE_sql_sqlite=OFF -DFEATURE_sql_odbc=OFF \
    -DFEATURE_sql_mysql=OFF -DPostgreSQL_ROOT="$prefix" \
    -DPostgreSQL_INCLUDE_DIR="$prefix/include" -DPostgreSQL_LIBRARY="$prefix/lib/libpq.a"
}

# SDL2 for sound (its Windows drivers: WASAPI, DirectSound, winmm).
build_sdl2() {
  local src
  src=$(srcdir libsdl2)
  cmake_cross "$src" "$cache/build/sdl2" -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF
}

# mdbtools' library, built without GLib (its own small stand-in).
build_mdbtools() {
  local src bld=$cache/build/mdbtools
  src=$(srcdir mdbtools)
  (cd "$src" && autoreconf -fi)
  rm -rf "$bld" && mkdir -p "$bld" && cd "$bld"
  "$src/configure" --host=$triple --prefix="$prefix" CC=$triple-gcc-posix \
    --disable-glib --disable-man --without-unixodbc --disable-static --enable-shared
  make -C src/libmdb -j"$jobs"
  make -C src/sql -j"$jobs"
  make -C src/libmdb install
  make -C src/sql install
  make install-pkgconfigDATA || true
  cp "$src"/include/mdb*.h "$prefix/include/"
}

# The packer's audio libraries: libsndfile (WAV and the like; no external codecs) and
# libsamplerate.
build_libsndfile() {
  local src
  src=$(srcdir libsndfile)
  cmake_cross "$src" "$cache/build/libsndfile" -DBUILD_SHARED_LIBS=ON -DBUILD_PROGRAMS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF \
    -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF
}

build_libsamplerate() {
  local src
  src=$(srcdir libsamplerate)
  cmake_cross "$src" "$cache/build/libsamplerate" -DBUILD_SHARED_LIBS=ON -DBUILD_TESTING=OFF \
    -DLIBSAMPLERATE_EXAMPLES=OFF
}

# espeak-ng's library only: its voice data is the same on every system (Debian's espeak-ng-data).
build_espeakng() {
  local src
  src=$(srcdir espeak-ng)
  # Built in its own tree: its makefiles find their headers there only.
  cd "$src"
  [ ! -f Makefile ] || make distclean
  ./autogen.sh
  ./configure --host=$triple --prefix="$prefix" CC=$triple-gcc-posix CXX=$triple-g++-posix \
    --without-async --without-mbrola --without-sonic --without-pcaudiolib --without-speechplayer \
    --disable-static --enable-shared
  # libtool makes a Windows DLL only for a library that says it has no undefined symbols.
  make -j"$jobs" src/libespeak-ng.la LDFLAGS=-no-undefined
  mkdir -p "$prefix/include/espeak-ng"
  cp src/include/espeak-ng/*.h "$prefix/include/espeak-ng/"
  cp src/.libs/libespeak-ng*.dll "$prefix/bin/"
  cp src/.libs/libespeak-ng.dll.a "$prefix/lib/"
  sed -e "s|^prefix=.*|prefix=$prefix|" espeak-ng.pc >"$prefix/lib/pkgconfig/espeak-ng.pc"
}

recipes=(sqlite3 qtbase libpq qtpsql sdl2 mdbtools libsndfile libsamplerate espeakng)
want=("$@")
[ ${#want[@]} -gt 0 ] || want=("${recipes[@]}")
for r in "${want[@]}"; do
  case $r in
    sqlite3) run sqlite3 "$(key sqlite3 sqlite3)" ;;
    qtbase)  run qtbase "$(key qtbase qt6-base +sqlite3)" ;;
    libpq)   run libpq "$(key libpq postgresql-15)" ;;
    qtpsql)  run qtpsql "$(key qtpsql qt6-base +qtbase +libpq)" ;;
    sdl2)    run sdl2 "$(key sdl2 libsdl2)" ;;
    mdbtools) run mdbtools "$(key mdbtools mdbtools)" ;;
    libsndfile) run libsndfile "$(key libsndfile libsndfile)" ;;
    libsamplerate) run libsamplerate "$(key libsamplerate libsamplerate)" ;;
    espeakng) run espeakng "$(key espeakng espeak-ng)" ;;
    *) echo "unknown recipe $r" >&2; exit 2 ;;
  esac
done
