#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Linux archive: install.sh puts the plug-ins into a temporary home, the installed bundle
# loads and renders, and uninstall.sh leaves nothing behind but the user's own presets.
# Usage: test-tarball.sh DIST VERSION BUNDLE_MODULE_TESTS
set -uo pipefail
dist=$1 version=$2 module_tests=$3
source "$(dirname "$0")/package-test-support.sh"
archive=$(package_file "MurmexDelay-*-linux-x86_64.tar.gz") || exit $?
check "the file name carries the version" \
  test "$(basename "$archive")" = "MurmexDelay-$version-linux-x86_64.tar.gz"

tar -C "$scratch" -xzf "$archive"
unpacked=$scratch/MurmexDelay-$version-linux-x86_64
home=$scratch/home
mkdir -p "$home"
run_as_user() { env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DOCUMENTS_DIR="$home/Documents" "$@"; }

# Twice: a second run replaces the first installation.
for run in 1 2; do
  check "install.sh succeeds (run $run)" run_as_user sh "$unpacked/install.sh" >/dev/null
done
library=$home/.vst3/MurmexDelay.vst3/Contents/x86_64-linux/MurmexDelay.so
check "the VST3 bundle is installed" test -s "$library"
check "the VST2 link reaches the bundle's library" test "$(readlink -f "$home/.vst/MurmexDelay.so")" = "$library"
for plugin in MurmexDelay.clap MurmexDelay.lv2; do
  if [ -e "$unpacked/$plugin" ]; then
    check "$plugin is installed" test -e "$home/.${plugin##*.}/$plugin"
  fi
done
if [ -e "$unpacked/MurmexDelay.lv2" ]; then
  check "LV2 hosts find the installed bundle with its presets" \
    bash -c "LV2_PATH='$home/.lv2' lv2info urn:murmex:delay | grep -q Slapback"
fi
check "the installed bundle loads and renders" \
  env MURMEX_TEST_BUNDLE="$home/.vst3/MurmexDelay.vst3" \
  "$module_tests" --gtest_filter='Vst3ModuleTest.EchoesAtTheDefaultDelayAndFollowsParameterChanges'

# The user's own preset stays; nothing else may.
user_preset=$home/Documents/ZarnikDale/MurmexDelay/Presets/User/Mine.txt
mkdir -p "$(dirname "$user_preset")"
echo "Author:me" >"$user_preset"
check "uninstall.sh succeeds" run_as_user sh "$unpacked/uninstall.sh" >/dev/null
check "the user's preset stays" test -s "$user_preset"
left=$(cd "$home" && find . -mindepth 1 -not -path './Documents*')
check "uninstall.sh leaves nothing behind (left: ${left:-nothing})" test -z "$left"
finish
