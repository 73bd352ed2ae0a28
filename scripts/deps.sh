#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the build, the program and the tests need, from Debian's archive
# (and, from npm, mdb-reader for the cross-reader test and ts-fsrs for the scheduler's).
# Safe to run again.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)

pkgs=(
  build-essential cmake ninja-build pkg-config git dpkg-dev ccache
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins
  mdbtools mdbtools-dev
  libsdl2-dev libasound2-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  espeak-ng sox python3
  xvfb xauth xdotool x11-utils imagemagick openbox
  fonts-arphic-uming fonts-arphic-ukai fonts-dejavu-core fonts-liberation fonts-noto-color-emoji
  fontconfig libfontconfig-dev
  libqt6sql6-sqlite libqt6sql6-psql libpq-dev postgresql qt6-translations-l10n sqlite3
  libsndfile1-dev libsamplerate0-dev libespeak-ng-dev
  libavformat-dev libavcodec-dev libavutil-dev libswresample-dev zlib1g-dev ffmpeg libopencore-amrnb-dev
  qt6-image-formats-plugins libsox-fmt-mp3 xlsx2csv
  qt6-svg-dev libqt6svg6 qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools
  lintian poppler-utils fonttools
  python3-pyatspi at-spi2-core dbus dbus-daemon qt6-gtk-platformtheme python3-debian
)
command -v node >/dev/null 2>&1 || pkgs+=(nodejs)
command -v npm >/dev/null 2>&1 || pkgs+=(npm)

missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update -qq
  $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi

# The test-only npm packages (an independent Access reader, the review model's reference),
# exactly as the lock file pins them; installed again whenever package.json or the lock is
# newer than the install.
js="$here/tests/js"
installed="$js/node_modules/.package-lock.json"
if [ ! -f "$installed" ] || [ "$js/package-lock.json" -nt "$installed" ] ||
   [ "$js/package.json" -nt "$installed" ]; then
  (cd "$js" && npm ci --no-audit --no-fund --silent >/dev/null)
fi
