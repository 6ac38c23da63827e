#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer under wine, in a throwaway prefix and home: a silent installation puts
# the files where it says and lists the product among the installed programs, the installed
# VST3 and VST2 libraries load through the wine test hosts, the editor brings the factory
# presets into the user's documents, and the silent uninstaller removes everything it installed
# while the user's presets stay. The zip archive holds the same files.
# Usage: test-windows-installer.sh DIST VERSION MODULE_TESTS_EXE EDITOR_TESTS_EXE
set -uo pipefail
dist=$1 version=$2 module_tests=$3 editor_tests=$4
source "$(dirname "$0")/package-test-support.sh"
setup=$(package_file "MurmexDelay-*-windows-x64-setup.exe") || exit $?
archive=$(package_file "MurmexDelay-*-windows-x64.zip") || exit $?
command -v wine >/dev/null || skip "wine is not installed"
[ -n "${DISPLAY:-}" ] || skip "the editor needs an X server (DISPLAY)"
check "the file names carry the version" \
  test "$(basename "$setup")" = "MurmexDelay-$version-windows-x64-setup.exe"

export HOME=$scratch/home WINEPREFIX=$scratch/wine WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
mkdir -p "$HOME" "$WINEPREFIX"
trap 'wineserver -k 2>/dev/null; rm -rf "$scratch"' EXIT
# Each step ends with every process of the prefix (the uninstaller runs on as a copy of itself).
wine_run() {
  wine "$@" </dev/null
  local status=$?
  wineserver -w
  return $status
}
wine_run cmd /c exit >/dev/null 2>&1

vst2_folder='C:\Music\VST2'
check "the installer runs silently" wine_run "$setup" /S "/D=$vst2_folder"
drive_c=$WINEPREFIX/drive_c
common=$drive_c/Program\ Files/Common\ Files
bundle_dll=$common/VST3/MurmexDelay.vst3/Contents/x86_64-win/MurmexDelay.vst3
check "the VST3 bundle is in Common Files\\VST3" test -s "$bundle_dll"
check "the bundle carries the factory presets" \
  test -s "$common/VST3/MurmexDelay.vst3/Contents/Resources/Presets/Factory/Slapback.txt"
check "the VST2 library is in the chosen folder" test -s "$drive_c/Music/VST2/MurmexDelay.dll"
if unzip -l "$archive" | grep -q 'MurmexDelay\.clap$'; then
  check "the CLAP plug-in is in Common Files\\CLAP" test -s "$common/CLAP/MurmexDelay.clap"
fi
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\MurmexDelay'
check "the product is listed with its version among the installed programs" \
  bash -c "wine reg query '$uninstall_key' /v DisplayVersion 2>/dev/null | grep -q '$version'"

# The zip holds the files the installer installed.
unzip -q "$archive" -d "$scratch/zip"
zipped=$scratch/zip/MurmexDelay-$version-windows-x64
check "the zip's VST3 library is the installed one" \
  cmp -s "$zipped/MurmexDelay.vst3/Contents/x86_64-win/MurmexDelay.vst3" "$bundle_dll"
check "the zip's VST2 library is the installed one" cmp -s "$zipped/MurmexDelay.dll" "$drive_c/Music/VST2/MurmexDelay.dll"

installed_vst3='C:\Program Files\Common Files\VST3\MurmexDelay.vst3\Contents\x86_64-win\MurmexDelay.vst3'
export MURMEX_TEST_PLUGIN=$installed_vst3
check "the installed VST3 library loads and renders" \
  wine_run "$module_tests" --gtest_filter='WindowsModuleTest.*'
check "the installed VST3 library opens its editor" wine_run "$editor_tests" --gtest_filter='WindowsEditor.OpensAsAChildOfTheHostsWindowAndPaintsTheSkin'
presets=$(find -L "$drive_c/users" -type d -path '*/ZarnikDale/MurmexDelay/Presets' -print -quit)
check "the editor put the factory presets into the user's documents" test -s "$presets/Factory/Slapback.txt"
# The VST2 library outside the bundle finds the installed bundle's presets.
rm -rf "$presets/Factory"
export MURMEX_TEST_PLUGIN="$vst2_folder\\MurmexDelay.dll"
check "the installed VST2 library opens its editor" wine_run "$editor_tests" --gtest_filter='WindowsEditor.AVst2HostOpensTheSameEditorInItsWindow'
check "the VST2 editor put the factory presets into the user's documents" test -s "$presets/Factory/Slapback.txt"

mkdir -p "$presets/User"
echo "Author:me" >"$presets/User/Mine.txt"
uninstaller=$drive_c/Program\ Files/ZarnikDale/MurmexDelay/Uninstall.exe
check "the uninstaller is installed" test -s "$uninstaller"
check "the uninstaller runs silently" wine_run "$uninstaller" /S
for gone in "$common/VST3/MurmexDelay.vst3" "$common/CLAP/MurmexDelay.clap" \
  "$drive_c/Music/VST2/MurmexDelay.dll" "$drive_c/Program Files/ZarnikDale"; do
  check "the uninstaller removed ${gone#"$drive_c/"}" test ! -e "$gone"
done
check "the product is no longer listed" bash -c "! wine reg query '$uninstall_key' >/dev/null 2>&1"
check "the user's preset stays" test -s "$presets/User/Mine.txt"
check "the factory presets in the user's folder stay" test -s "$presets/Factory/Slapback.txt"
finish
