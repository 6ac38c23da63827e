#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package the build, the demo and the tests use.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
  libsndfile1-dev
  juce-modules-source-data fst-dev
  libcairo2-dev libpango1.0-dev libx11-dev libpng-dev
  fonts-liberation2 fonts-dejavu-core fonts-dejavu-extra libfreetype-dev fontconfig
  xvfb xdotool x11-utils openbox
  clang-14 libclang-rt-14-dev libfuzzer-14-dev
  g++-mingw-w64-x86-64-posix wine64 wine
  dpkg-dev lintian nsis zip unzip
  lv2-dev lilv-utils liblilv-dev jalv sordi jackd2 ccache
)

if [ "$(id -u)" -ne 0 ]; then
  SUDO=sudo
else
  SUDO=
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
