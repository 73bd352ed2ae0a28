#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A real upgrade from 1.0.0 to this version: the 1.0.0 package (the one that release built,
# given as WS_UPGRADE_FROM=FILE.deb, else this tree's packaged as 1.0.0) installed with
# apt-get, used by an unprivileged user (a unit chosen, a pack of the user's installed,
# answers in the progress store), then this version's package (with a freshly packed sample
# pack, as a release with changed content has) installed over it. dpkg must report an
# upgrade; the user's pack must be byte for byte as it was, the chosen unit must survive the
# refresh of the per-user copy, no copy is kept aside (the user put nothing into it), and the
# answers are all there for the new version. The package is purged at the end, however this
# ends.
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
# Any state but never installed or purged ("not-installed", which also contains the word).
present() {
  local state
  state=$(dpkg-query -W -f '${db:Status-Status}' wordstudy 2>/dev/null || true)
  [ -n "$state" ] && [ "$state" != not-installed ]
}
if present; then
  skip "wordstudy is installed on this machine; not touching it"
fi

# One run on this machine at a time (other checkouts may run their suites now).
exec 9>/var/lock/wordstudy-upgrade-check.lock
flock -w 600 9 || skip "another upgrade check holds the machine"
if present; then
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
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
dpkg --compare-versions 1.0.0 lt "$version" || skip "this version ($version) is no newer than 1.0.0"
if [ -n "${WS_UPGRADE_FROM:-}" ]; then
  old=$tmp/wordstudy-old.deb
  cp "$WS_UPGRADE_FROM" "$old"
  [ "$(dpkg-deb -f "$old" Version)" = 1.0.0 ] || { echo "$WS_UPGRADE_FROM is no 1.0.0 package"; exit 1; }
else
  old=$(package 1.0.0)
fi
new=$(package "$version" -D CPACK_PRE_BUILD_SCRIPTS="$here/repack.cmake" \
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
    XDG_CONFIG_HOME="$tmp/home/.config" QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
    WORDSTUDY_BENCH_FIRST_PAINT=1 setpriv --reuid=nobody --regid=nogroup --clear-groups "$@"
}
# A run of a few seconds past the first paint: the progress store is opened (made or migrated).
# (timeout sends the program itself SIGTERM, which closes it as its close box does.)
opened() {
  user env -u WORDSTUDY_BENCH_FIRST_PAINT timeout -s TERM 4 /usr/bin/wordstudy >/dev/null 2>&1 || true
}
answers() {  # the answers as english/outcome lines, in order
  /usr/bin/python3 -c 'import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
for e, o in db.execute("SELECT english, outcome FROM answer ORDER BY id"): print(e, o)' "$1"
}
start() {
  local out
  out=$(timeout 60 bash -c "$(declare -f user); $(declare -p tmp); user /usr/bin/wordstudy 2>'$tmp/run.err'") ||
    { cat "$tmp/run.err"; echo "$1: the program failed"; exit 1; }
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
# Answers as the first version keeps them: its store, two answers of a dictation round.
opened
store="$data/progress.sqlite"
[ -f "$store" ] || { echo "the first version made no progress store"; exit 1; }
user /usr/bin/python3 -c 'import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
code, activity = db.execute("SELECT code, activity FROM outcome ORDER BY code LIMIT 1").fetchone()
db.execute("INSERT INTO study_round (activity, book, unit, word_count, started_at, last_at, answered, firsts)"
           " VALUES (?, 0, 2, 2, ?, ?, 2, 1)", (activity, "2026-12-18T08:00:00Z", "2026-12-18T08:01:00Z"))
rid = db.execute("SELECT MAX(id) FROM study_round").fetchone()[0]
for n, word in enumerate(["red", "blue"]):
    db.execute("INSERT INTO answer (round_id, answered_at, section, english, chinese, outcome, familiar)"
               " VALUES (?, ?, 1, ?, ?, ?, 0)", (rid, "2026-12-18T08:0%d:00Z" % n, word, word, code))
db.commit()' "$store"
answers_before=$(answers "$store")
[ -n "$answers_before" ] || { echo "no answers stored"; exit 1; }

apt_install "$new"
grep -q "Unpacking wordstudy ($version) over (1.0.0)" "$tmp/apt.log" ||
  { cat "$tmp/apt.log"; echo "dpkg did not upgrade 1.0.0 to $version"; exit 1; }
[ "$(dpkg-query -W -f '${Version}' wordstudy)" = "$version" ] || { echo "not upgraded"; exit 1; }
start "second version"
opened
[ "$(answers "$store")" = "$answers_before" ] || { echo "answers lost: $(answers "$store")"; exit 1; }

[ "$(grep -i password "$copy/wordstudy.ini")" != "$password_before" ] || { echo "the per-user copy was not refreshed"; exit 1; }
[ "$(snapshot "$data/packs")" = "$packs_before" ] || { echo "the user's packs changed"; exit 1; }
shown=$(user /usr/bin/wordpack show "$copy" | head -1)
[ "$shown" = "Book 0, Unit 2" ] || { echo "chosen unit lost: $shown"; exit 1; }
[ "$(user /usr/bin/wordpack show "$data/packs/mine" | head -1)" = "Book 1, Unit 3" ] || { echo "the pack's unit changed"; exit 1; }
ls -d "$data"/content-* >/dev/null 2>&1 && { echo "an untouched copy was kept aside"; exit 1; }
echo "ok: upgraded 1.0.0 -> $version as an upgrade; the user's pack, chosen unit and answers kept"
