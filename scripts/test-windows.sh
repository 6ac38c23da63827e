#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows leg: cross-builds build/windows with MinGW-w64 (Release, no benchmarks; the skin
# generator is built for this machine on the way) and runs its tests under wine in a throwaway
# wine prefix inside the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/windows
jobs=$(nproc)

cmake -S . -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DMURMEX_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j "$jobs"

# No desktop integration, no crash dialog: a crashing test must simply fail.
export WINEPREFIX="$PWD/$build/wine-prefix"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
mkdir -p "$WINEPREFIX"
# Wine's Direct2D draws through OpenGL, which needs an X server: run alone, start one.
xvfb_pid=
if [ -z "${DISPLAY:-}" ]; then
  display_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  until [ -s "$display_file" ]; do
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.1
  done
  export DISPLAY=":$(cat "$display_file")"
  rm -f "$display_file"
fi
trap 'wineserver -k 2>/dev/null || true; [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true' EXIT
# One server for the whole run instead of one per test program (a server left over by an
# interrupted run of this prefix is stopped first).
wineserver -k 2>/dev/null || true
wineserver -p
# Creating the prefix takes a few seconds; do it once before the tests start their clocks.
wine cmd /c exit </dev/null >/dev/null 2>&1

# The "threads" label is for the ThreadSanitizer build, as in the Linux stage; scripts/test.sh
# runs the "packaging" tests once it has written the packages.
ctest --test-dir "$build" --output-on-failure --timeout 120 -j "$jobs" -LE 'threads|packaging'
echo "windows tests passed in $PWD/$build"
