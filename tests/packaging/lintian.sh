#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The .deb as a Debian maintainer checks it: lintian with its pedantic and informational tags,
# every tag a failure but the ones packaging/lintian-overrides gives a reason for (an override
# nothing needs any more is a failure too).
set -euo pipefail
build=$1
command -v lintian >/dev/null || { echo "skipped: no lintian (bash scripts/deps.sh installs it)"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$tmp" && timeout 600 cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp" >/dev/null)
deb=$(ls "$tmp"/wordstudy_*.deb)
out=$(lintian --pedantic --display-info "$deb" 2>&1 | grep -v '^running with root' |
      grep -v '^N: [0-9]* hints\? overridden' || true)
[ -z "$out" ] || { echo "$out"; echo "lintian found tags in $(basename "$deb")"; exit 1; }
echo "ok: lintian --pedantic finds nothing in $(basename "$deb") but the overridden tags"
