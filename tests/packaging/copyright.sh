#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The copyright file against the layout as installed: `cmake --install` into a private root,
# then Debian's DEP-5 parser over both.
set -euo pipefail
build=$1 source=$2
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/usr" >/dev/null
/usr/bin/python3 "$(dirname "$0")/copyright_check.py" "$source/packaging/copyright" "$root" "$source"
