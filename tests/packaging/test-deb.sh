#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: lintian finds no error, it unpacks into a throwaway root with every file
# where it belongs, and the test hosts load the unpacked VST3 bundle, open its editor (which
# brings the factory presets from /usr/share into the user's folder) and render audio.
# Usage: test-deb.sh DIST VERSION BUNDLE_MODULE_TESTS BUNDLE_EDITOR_TESTS
set -uo pipefail
dist=$1 version=$2 module_tests=$3 editor_tests=$4
source "$(dirname "$0")/package-test-support.sh"
deb=$(package_file "murmexdelay_*_amd64.deb") || exit $?
command -v lintian >/dev/null || skip "lintian is not installed"

check "the package's version is the project's" \
  test "$(dpkg-deb -f "$deb" Version)" = "$version"
check "the file name carries the version" test "$(basename "$deb")" = "murmexdelay_${version}_amd64.deb"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libc6 libcairo2 libpango-1.0-0 libx11-6 libsndfile1; do
  check "depends on $library" grep -q "\b$library\b" <<<"$depends"
done

echo "lintian:"
lintian --fail-on error --info "$deb" || fail "lintian reports errors"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
bundle=$root/usr/lib/vst3/MurmexDelay.vst3
for file in "$bundle/Contents/x86_64-linux/MurmexDelay.so" "$bundle/Contents/Resources/moduleinfo.json" \
  usr/bin/murmex-render usr/share/man/man1/murmex-render.1.gz usr/share/doc/murmexdelay/copyright \
  usr/share/doc/murmexdelay/changelog.gz usr/share/murmexdelay/presets/Factory/Slapback.txt \
  usr/share/murmexdelay/presets/Factory/.bank; do
  [[ $file == /* ]] || file=$root/$file
  check "the package holds ${file#"$root"}" test -s "$file"
done
check "the bundle's presets are those under /usr/share" \
  test "$(readlink -f "$bundle/Contents/Resources/Presets")" = "$root/usr/share/murmexdelay/presets"
check "VST2 hosts load the bundle's library" \
  test "$(readlink -f "$root/usr/lib/vst/MurmexDelay.so")" = "$bundle/Contents/x86_64-linux/MurmexDelay.so"
check "moduleinfo.json carries the version" grep -q "\"$version" "$bundle/Contents/Resources/moduleinfo.json"
check "the manual page describes murmex-render" bash -c "zcat '$root/usr/share/man/man1/murmex-render.1.gz' | grep -q '^murmex-render'"
# Every plug-in format the Linux archive carries, the package carries too.
while read -r name; do
  case $name in
    */MurmexDelay.clap) check "the package holds the CLAP plug-in" test -s "$root/usr/lib/clap/MurmexDelay.clap" ;;
    */MurmexDelay.lv2/)
      check "the package holds the LV2 bundle" test -d "$root/usr/lib/lv2/MurmexDelay.lv2"
      check "LV2 hosts find the packaged bundle with its presets" \
        bash -c "LV2_PATH='$root/usr/lib/lv2' lv2info urn:murmex:delay | grep -q Slapback"
      ;;
  esac
done < <(tar -tzf "$(package_file "MurmexDelay-*-linux-x86_64.tar.gz")")

# The installed program, for a user who never opened the editor, finds the factory presets
# installed with it.
home=$scratch/home
mkdir -p "$home"
check "the installed murmex-render renders a factory preset" \
  env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DOCUMENTS_DIR="$home/Documents" \
  "$root/usr/bin/murmex-render" --preset Slapback --gen impulse --seconds 0.1 --tail 0.5 \
  "$scratch/slapback.wav"
check "the render wrote audio" test -s "$scratch/slapback.wav"

export MURMEX_TEST_BUNDLE=$bundle
check "the installed bundle loads, describes itself and renders" \
  "$module_tests" --gtest_filter='Vst3ModuleTest.*:ModuleExports.*'
if [ -n "${DISPLAY:-}" ]; then
  check "the installed bundle's editor opens and brings the factory presets" \
    "$editor_tests" --gtest_filter='BundleEditor.TheEditorFollowsTheHostsValues:BundlePresets.TheFirstOpening*'
else
  echo "no X server: the editor of the installed bundle is not opened"
fi
finish
