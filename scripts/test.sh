#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the tests need, builds them with sanitizers and runs every test.
#   build/test    : Debug, AddressSanitizer + UndefinedBehaviorSanitizer, every test
#   build/tsan    : Debug, ThreadSanitizer, the tests labelled "threads"
#   build/fuzz    : clang + libFuzzer, each fuzzer for a few seconds on its seed corpus
#   build/windows : the Windows leg (scripts/test-windows.sh)
#   dist/         : the packages (scripts/package.sh), installed and checked by the tests
#                   labelled "packaging"
# With --quick it builds only build/dev (the CMake preset "dev": Debug, no sanitizers) and runs
# every test there once but the packages' tests: the loop to use while working.
set -euo pipefail
quick=false
if [ "${1:-}" = "--quick" ]; then
  quick=true
fi
cd "$(dirname "$0")/.."
root=$PWD
jobs=$(nproc)

bash scripts/install-deps.sh

# A real X server for the window tests.
display=:97
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null || true' EXIT
export DISPLAY=$display

if $quick; then
  cmake --preset dev
  cmake --build --preset dev -j "$jobs"
  ctest --preset dev -j "$jobs"
  exit 0
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DMURMEX_SANITIZERS=address,undefined -DMURMEX_BUILD_BENCHMARKS=ON
cmake --build build/test -j "$jobs"
ctest --test-dir build/test --output-on-failure -j "$jobs" -LE 'threads|packaging'
# One short benchmark run, timed by nothing, so that the benchmark keeps building and running.
# The plug-in it runs creates its settings folder: a throwaway home keeps it out of the real one.
bench_home=$(mktemp -d)
HOME=$bench_home XDG_CONFIG_HOME=$bench_home/.config build/test/tools/murmex-bench --quick >/dev/null
rm -rf "$bench_home"

cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DMURMEX_SANITIZERS=thread -DMURMEX_BUILD_BENCHMARKS=OFF -DMURMEX_BUILD_EDITOR=OFF
cmake --build build/tsan -j "$jobs"
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan --output-on-failure -L threads

# Every library carries coverage instrumentation, so the fuzzers are guided through all of it.
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DMURMEX_SANITIZERS=fuzzer-no-link,address,undefined \
  -DMURMEX_BUILD_FUZZERS=ON -DMURMEX_BUILD_BENCHMARKS=OFF -DMURMEX_BUILD_EDITOR=OFF
cmake --build build/fuzz -j "$jobs" --target murmex_fuzzers
ctest --test-dir build/fuzz --output-on-failure -L fuzz

bash scripts/test-windows.sh

# The packages take the Windows build above as it is and a Release build of the shipped targets
# alone: the sanitized builds' libraries cannot be loaded by a plain host. The sanitized test
# hosts of build/test and the Windows ones load what the packages install.
bash scripts/package.sh
ctest --test-dir build/test --output-on-failure -L packaging
ctest --test-dir build/windows --output-on-failure -L packaging

echo "all test stages passed in $root"
