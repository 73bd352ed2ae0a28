#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the Windows build needs from Debian: the MinGW-w64 cross compilers, NSIS, Wine, and a
# deb-src line beside each of the machine's own deb lines so `apt-get source` reads the
# same archive and suites the machine installs from. Safe to run again.
set -euo pipefail

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

srcfile=/etc/apt/sources.list.d/wordstudy-windows-src.sources
want=$(mktemp)
trap 'rm -f "$want"' EXIT
# deb822 stanzas and one-line entries alike: every deb entry on Debian's own archive gets a
# deb-src twin (the source packages come from nowhere else).
python3 - "$srcfile" >"$want" <<'PY'
import glob, re, sys
out = []
for f in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
    if f == sys.argv[1]:
        continue
    for stanza in re.split(r"\n\s*\n", open(f).read()):
        fields = {}
        for line in stanza.splitlines():
            m = re.match(r"([A-Za-z-]+):\s*(.*)", line)
            if m:
                fields[m.group(1).lower()] = m.group(2).strip()
        if "deb" in fields.get("types", "").split() and "debian" in fields.get("uris", ""):
            out.append(fields)
for f in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
    try:
        lines = open(f).read().splitlines()
    except OSError:
        continue
    for line in lines:
        line = re.sub(r"\[[^]]*\]", "", line.split("#")[0]).split()
        if len(line) >= 4 and line[0] == "deb" and "debian" in line[1]:
            out.append({"uris": line[1], "suites": line[2], "components": " ".join(line[3:])})
for f in out:
    print("Types: deb-src")
    for k in ("uris", "suites", "components", "signed-by"):
        if k in f:
            print(f"{k.title()}: {f[k]}")
    print()
PY
if ! cmp -s "$want" "$srcfile" 2>/dev/null; then
  $SUDO cp "$want" "$srcfile"
  $SUDO chmod 644 "$srcfile"
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
fi

pkgs=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools binutils-mingw-w64-x86-64
  nsis wine64 wine xvfb xauth xdotool x11-utils imagemagick sqlite3
  dpkg-dev cmake ninja-build pkg-config ccache tcl
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  qt6-svg-dev autoconf automake libtool bison flex gettext autopoint
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
