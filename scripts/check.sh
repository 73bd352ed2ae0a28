#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up and builds as start.sh does, then runs the whole test suite.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bash "$here/scripts/build.sh"
build=${WS_BUILD_DIR:-$here/build}
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)" --timeout 600
