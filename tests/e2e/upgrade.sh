#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A real upgrade: the .deb built twice with different versions (the second with a freshly
# packed sample pack, as a release with changed content has), the first installed with
# apt-get, used by an unprivileged user (a unit chosen, a pack of the user's installed),
# then the second installed over it. The user's pack must be byte for byte as it was, the
# chosen unit must survive the refresh of the per-user copy, and no copy is kept aside
# (the user put nothing into it). The package is purged at the end, however this ends.
#
# It installs a package on this machine, so it runs only as root, only where wordstudy is
# not installed already, and only when nothing but wordstudy itself would be installed;
# otherwise it reports itself skipped (77).
set -euo pipefail
. "$(dirname "$0")/common.sh"
build=$1
here=$(cd "$(dirname "$0")" && pwd)
skip() { echo "skipped: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "needs root to install a package"
command -v apt-get >/dev/null || skip "no apt-get"
if dpkg-query -W -f '${Status}' wordstudy 2>/dev/null | grep -q "installed"; then
  skip "wordstudy is installed on this machine; not touching it"
fi

# One run on this machine at a time (other checkouts may run their suites now).
exec 9>/var/lock/wordstudy-upgrade-check.lock
flock -w 600 9 || skip "another upgrade check holds the machine"
if dpkg-query -W -f '${Status}' wordstudy 2>/dev/null | grep -q "installed"; then
  skip "wordstudy is installed on this machine; not touching it"
fi

tmp=$(mktemp -d)
installed_here=0
cleanup() {
  [ "$installed_here" -eq 1 ] && dpkg --purge wordstudy >/dev/null 2>&1 || true
  rm -rf "$tmp"
}
trap cleanup EXIT
chmod 755 "$tmp"

package() {  # VERSION [pre-build script args...]
  local version=$1; shift
  (cd "$tmp" && timeout 300 cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/pkg-$version" \
     -D CPACK_PACKAGE_VERSION="$version" "$@" >/dev/null)
  # apt-get takes a path with '~' for no file name.
  local file="$tmp/wordstudy-${version//\~/-}.deb"
  mv "$tmp/pkg-$version"/wordstudy_*_amd64.deb "$file"
  echo "$file"
}
old=$(package 1.0.0~upgradetest1)
new=$(package 1.0.0~upgradetest2 -D CPACK_PRE_BUILD_SCRIPTS="$here/repack.cmake" \
        -D WS_WORDPACK="$build/bin/wordpack" -D WS_CONTENT_SRC="$build/content/src" \
        -D WS_OUT="$tmp/newpack")

apt_install() {
  # Nothing but wordstudy itself may be installed or changed (no dependency fetched).
  local others
  others=$(apt-get install -s "$1" 2>/dev/null | awk '/^(Inst|Remv) / && $2 != "wordstudy"')
  [ -z "$others" ] || skip "installing would change other packages: $others"
  installed_here=1
  DEBIAN_FRONTEND=noninteractive timeout 300 apt-get install -y -o Dpkg::Use-Pty=0 \
    -o DPkg::Lock::Timeout=120 "$1" >"$tmp/apt.log" 2>&1 ||
    { cat "$tmp/apt.log"; echo "apt-get install $(basename "$1") failed"; exit 1; }
}
apt_install "$old"

mkdir -p "$tmp/home"
chown nobody "$tmp/home"
user() {
  env -i PATH=/usr/bin:/bin HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/.local/share" \
    QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy WORDSTUDY_BENCH_FIRST_PAINT=1 \
    setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"
}
start() {
  local out
  out=$(timeout 60 bash -c "$(declare -f user); $(declare -p tmp); user /usr/bin/wordstudy 2>/dev/null") ||
    { echo "$1: the program failed"; exit 1; }
  case "$out" in first-paint*) ;; *) echo "$1: no window ($out)"; exit 1 ;; esac
}
data="$tmp/home/.local/share/wordstudy"
copy="$data/content"

start "first version"
user /usr/bin/wordpack select "$copy" --book 0 --unit 2
user cp -r "$copy" "$tmp/home/mine"
user /usr/bin/wordpack select "$tmp/home/mine" --book 1 --unit 3
user /usr/bin/wordpack install "$tmp/home/mine" >/dev/null
packs_before=$(snapshot "$data/packs")
password_before=$(grep -i password "$copy/wordstudy.ini")

apt_install "$new"
[ "$(dpkg-query -W -f '${Version}' wordstudy)" = 1.0.0~upgradetest2 ] || { echo "not upgraded"; exit 1; }
start "second version"

[ "$(grep -i password "$copy/wordstudy.ini")" != "$password_before" ] || { echo "the per-user copy was not refreshed"; exit 1; }
[ "$(snapshot "$data/packs")" = "$packs_before" ] || { echo "the user's packs changed"; exit 1; }
shown=$(user /usr/bin/wordpack show "$copy" | head -1)
[ "$shown" = "Book 0, Unit 2" ] || { echo "chosen unit lost: $shown"; exit 1; }
[ "$(user /usr/bin/wordpack show "$data/packs/mine" | head -1)" = "Book 1, Unit 3" ] || { echo "the pack's unit changed"; exit 1; }
ls -d "$data"/content-* >/dev/null 2>&1 && { echo "an untouched copy was kept aside"; exit 1; }
echo "ok: upgraded $(basename "$old") -> $(basename "$new"); the user's pack and chosen unit kept"
