#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up, builds and starts the program on the sample content.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/build.sh"
build=${WS_BUILD_DIR:-$here/build}
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: starting the program in a virtual screen (Xvfb)." >&2
  # The X server picks its own free display number, as the real-window checks' does.
  exec python3 "$here/tests/e2e/xdisplay.py" --screen 1280x1024x24 -- "$build/app/wordstudy"
fi
exec "$build/app/wordstudy"
