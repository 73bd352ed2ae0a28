#!/usr/bin/env bash
# The installed layout as a user meets it: `cmake --install` into a prefix whose program
# folder the user cannot write, then the program started through bin/wordstudy by an
# unprivileged user. It must start on a per-user copy of the content, leave the installed
# folder untouched, and leave only scrambled files in the copy.
set -euo pipefail
. "$(dirname "$0")/common.sh"
build=$1
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
cmake --install "$build" --prefix "$tmp/usr" >/dev/null
chmod -R a-w "$tmp/usr/lib/wordstudy"
mkdir -p "$tmp/home"
installed_before=$(snapshot "$tmp/usr/lib/wordstudy")

as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$tmp/home"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
run() {
  env -i PATH=/usr/bin:/bin HOME="$tmp/home" XDG_DATA_HOME="$tmp/home/.local/share" \
    QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy WORDSTUDY_BENCH_FIRST_PAINT=1 \
    "${as_user[@]}" "$tmp/usr/bin/wordstudy" 2>/dev/null
}
for round in first second; do
  out=$(timeout 60 bash -c "$(declare -f run); $(declare -p tmp as_user); run") || { echo "$round run failed"; exit 1; }
  case "$out" in first-paint*) ;; *) echo "$round run: no window ($out)"; exit 1 ;; esac
done
copy="$tmp/home/.local/share/wordstudy/content"
[ -f "$copy/daradiraz.dae" ] || { echo "no per-user copy"; exit 1; }
[ "$(snapshot "$tmp/usr/lib/wordstudy")" = "$installed_before" ] || { echo "installed folder changed"; exit 1; }
[ "$(snapshot "$copy")" = "$installed_before" ] || { echo "per-user copy not scrambled as installed"; exit 1; }
[ -x "$tmp/usr/bin/wordpack" ] && "$tmp/usr/bin/wordpack" --help >/dev/null
echo "ok: installed program ran twice on its per-user copy; installed folder untouched"
