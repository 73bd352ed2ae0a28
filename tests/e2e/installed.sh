#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The installed layout as a user meets it: `cmake --install` into a prefix whose sample pack
# (PREFIX/share/wordstudy/pack, the program in PREFIX/bin) the user cannot write, then the
# program started as bin/wordstudy by an unprivileged user. It must start on a per-user copy of the content, leave the installed
# folder untouched, and leave only scrambled files in the copy. wordpack must be there and
# install a user's pack into the packs folder, which the program opens when it was chosen
# and leaves as it was.
set -euo pipefail
. "$(dirname "$0")/common.sh"
build=$1
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
cmake --install "$build" --prefix "$tmp/usr" >/dev/null
chmod -R a-w "$tmp/usr/share/wordstudy/pack"
mkdir -p "$tmp/home"
installed_before=$(snapshot "$tmp/usr/share/wordstudy/pack")

for f in bin/wordstudy bin/wordpack share/wordstudy/fonts share/man/man1/wordstudy.1.gz share/man/man1/wordpack.1.gz \
         share/doc/wordstudy/copyright share/doc/wordstudy/changelog.gz; do
  [ -e "$tmp/usr/$f" ] || { echo "not installed: $f"; exit 1; }
done
[ -x "$tmp/usr/bin/wordpack" ] || { echo "wordpack is not executable"; exit 1; }

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$tmp/home"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
user() {
  env -i PATH=/usr/bin:/bin HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/.local/share" \
    XDG_CONFIG_HOME="$tmp/home/.config" QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy WORDSTUDY_BENCH_FIRST_PAINT=1 \
    "${as_user[@]}" "$@"
}
start() {  # one run of the program up to its first paint
  local out
  out=$(timeout 60 bash -c "$(declare -f user); $(declare -p tmp as_user); user $tmp/usr/bin/wordstudy 2>/dev/null") ||
    { echo "$1 run failed"; exit 1; }
  case "$out" in first-paint*) ;; *) echo "$1 run: no window ($out)"; exit 1 ;; esac
}
user "$tmp/usr/bin/wordpack" --help >/dev/null || { echo "wordpack --help failed"; exit 1; }
# The command line needs no display: no X, no Qt platform named.
bare() { env -i PATH=/usr/bin:/bin HOME="$tmp/home" "${as_user[@]}" "$@"; }
bare "$tmp/usr/bin/wordstudy" --help | grep -q '^Usage: wordstudy' || { echo "wordstudy --help failed"; exit 1; }
version=$(bare "$tmp/usr/bin/wordstudy" --version) || { echo "wordstudy --version failed"; exit 1; }
[ "$(bare "$tmp/usr/bin/wordpack" --version)" = "wordpack ${version#wordstudy }" ] &&
  [[ $version =~ ^wordstudy\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "versions: $version"; exit 1; }

for round in first second; do start $round; done
data="$tmp/home/.local/share/wordstudy"
copy="$data/content"
[ -f "$copy/daradiraz.dae" ] || { echo "no per-user copy"; exit 1; }
[ "$(snapshot "$tmp/usr/share/wordstudy/pack")" = "$installed_before" ] || { echo "installed folder changed"; exit 1; }
[ "$(snapshot "$copy")" = "$installed_before" ] || { echo "per-user copy not scrambled as installed"; exit 1; }

# A teacher's pack: installed with wordpack, listed, chosen, opened, left as it was.
user cp -r "$copy" "$tmp/home/班级单词"
user "$tmp/usr/bin/wordpack" install "$tmp/home/班级单词" >/dev/null || { echo "wordpack install failed"; exit 1; }
pack="$data/packs/班级单词"
list=$(user "$tmp/usr/bin/wordpack" list) || { echo "wordpack list failed"; exit 1; }
grep -q "^班级单词$" <<<"$list" && grep -q "Book 1: Unit 1 (" <<<"$list" || { echo "wordpack list: $list"; exit 1; }
pack_before=$(snapshot "$pack")
copy_before=$(snapshot "$copy")
# Chosen as the previous release kept the choice: in the data folder, moved once to the config folder.
user sh -c "printf '[General]\nPack=%s\n' 班级单词 > '$data/wordstudy.conf'"
# The databases are renamed to their plain names and back in the folder the program opens.
pack_time=$(stat -c %y "$pack"); copy_time=$(stat -c %y "$copy")
start "chosen pack"
[ "$(stat -c %y "$pack")" != "$pack_time" ] || { echo "the chosen pack was not opened"; exit 1; }
[ "$(stat -c %y "$copy")" = "$copy_time" ] || { echo "the sample copy was opened"; exit 1; }
[ "$(snapshot "$pack")" = "$pack_before" ] || { echo "the pack was left changed"; exit 1; }
[ "$(snapshot "$copy")" = "$copy_before" ] || { echo "the sample copy changed"; exit 1; }
[ ! -e "$data/wordstudy.conf" ] && grep -q '^Pack=班级单词$' "$tmp/home/.config/wordstudy/wordstudy.conf" ||
  { echo "the settings were not moved to the config folder"; exit 1; }

# A school's pack: installed once for every account by root, listed and opened by two users,
# each on a per-user copy; the installed pack stays as it was.
if [ "$(id -u)" -eq 0 ]; then
  sys="$tmp/sys"
  mkdir -p "$sys" && chmod 755 "$sys"
  XDG_DATA_DIRS="$sys" "$tmp/usr/bin/wordpack" install "$pack" --name 全校单词 --system >/dev/null ||
    { echo "wordpack install --system failed"; exit 1; }
  school="$sys/wordstudy/packs/全校单词"
  school_before=$(snapshot "$school")
  for account in nobody daemon; do
    home2="$tmp/home-$account"
    mkdir -p "$home2/.config/wordstudy" && printf '[General]\nPack=全校单词\n' >"$home2/.config/wordstudy/wordstudy.conf"
    chown -R "$account" "$home2"
    as() {
      env -i PATH=/usr/bin:/bin HOME="$home2" XDG_DATA_HOME="$home2/.local/share" \
        XDG_CONFIG_HOME="$home2/.config" XDG_DATA_DIRS="$sys" QT_QPA_PLATFORM=offscreen \
        SDL_AUDIODRIVER=dummy WORDSTUDY_BENCH_FIRST_PAINT=1 \
        setpriv --reuid="$account" --regid="$(id -gn "$account")" --clear-groups "$@"
    }
    as "$tmp/usr/bin/wordpack" list | grep -q "^全校单词 (for every account)$" ||
      { echo "$account: the school's pack is not listed"; exit 1; }
    out=$(timeout 60 bash -c "$(declare -f as); $(declare -p tmp sys home2 account); as $tmp/usr/bin/wordstudy 2>/dev/null") ||
      { echo "$account: run on the school's pack failed"; exit 1; }
    case "$out" in first-paint*) ;; *) echo "$account: no window ($out)"; exit 1 ;; esac
    [ -f "$home2/.local/share/wordstudy/system/全校单词/content/daradiraz.dae" ] ||
      { echo "$account: no per-user copy of the school's pack"; exit 1; }
  done
  [ "$(snapshot "$school")" = "$school_before" ] || { echo "the school's pack changed"; exit 1; }
fi
echo "ok: installed program ran twice on its per-user copy and once on a user's pack, a school's pack for two users; installed folder untouched"
