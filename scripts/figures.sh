#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs every benchmark and prints the figures: start-up and memory beside a bare
# Qt window, key press to next word, word loading beside mdb-export, conversion cost, each
# transition's wall and CPU time, packing 50,000 words and a teacher's media, and the
# progress store. Needs the set-up of build.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${WS_BUILD_DIR:-$here/build}
[ -f "$build/build.ninja" ] || bash "$here/scripts/build.sh"
cmake --build "$build" --target bench wordstudy >/dev/null
bin=$build/bin
export SDL_AUDIODRIVER=dummy

echo "# wordstudy figures, $(date -u +%Y-%m-%d), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo
echo "## Start-up to the first word's picture, resident memory (real window under Xvfb)"
python3 "$here/tests/e2e/xdisplay.py" -- "$bin/bench_startup" "$build/app/wordstudy" "$bin/bench_bare_window" 9 2>/dev/null
echo
echo "## Key press to the next word's texts on screen (no transition, no sound)"
QT_QPA_PLATFORM=offscreen "$bin/bench_reader" 2>/dev/null
echo
echo "## Word store: LoadUnitWords at 50,000 words beside mdb-export; conversions at 1 KiB and 100 MiB"
"$bin/bench_store" --benchmark_format=console 2>/dev/null | grep -E '^(BM_|Benchmark|-)' | grep -vE '_(mean|stddev|cv) '
echo
echo "## Picture transitions on the 400 x 260 sample pictures (tick step 15.625 ms)"
QT_QPA_PLATFORM=offscreen "$bin/bench_effects" 2>/dev/null
echo
echo "## Packing"
"$bin/bench_packer" 2>/dev/null
echo
echo "## A teacher's media: 1,000 photos of 4000 x 3000 and 1,000 MP3s, beside convert and sox on every core"
"$bin/bench_packmedia" 2>/dev/null
echo
echo "## Progress store at 100,000 answers: recording one, the report beside SELECT count(*)"
QT_QPA_PLATFORM=offscreen "$bin/bench_progress" 2>/dev/null
echo
echo "## Today's review at 100,000 answers of 5 learners, in both shapes of store"
QT_QPA_PLATFORM=offscreen "$bin/bench_review" 2>/dev/null
