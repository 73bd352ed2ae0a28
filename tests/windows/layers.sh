#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the file layer's and the platform's Windows check under wine64 in a fresh Wine prefix.
#   layers.sh WINDOWS-BUILD-DIR DEPS-PREFIX
set -euo pipefail
build=$1
prefix=$2
exe=$build/bin/layers_check.exe
[ -f "$exe" ] || { echo "missing $exe (build the Windows build first)" >&2; exit 1; }
command -v wine >/dev/null || { echo "wine (wine64) is not installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'WINEPREFIX=$work/wine wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
gccdir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
WINEPATH="$(winepath -w "$prefix/bin" 2>/dev/null);$(winepath -w "$gccdir");$(winepath -w /usr/x86_64-w64-mingw32/lib)"
export WINEPATH
mkdir -p "$work/scratch"
wine "$exe" "$(winepath -w "$work/scratch")"
