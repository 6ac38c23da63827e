#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Release configuration for Linux (build/release, as scripts/demo.sh) and the
# Windows cross build (build/windows, as scripts/test-windows.sh), only what a release ships,
# and writes into dist/ everything a user downloads:
#   murmexdelay_VERSION_amd64.deb                 the system-wide Debian package
#   MurmexDelay-VERSION-linux-x86_64.tar.gz       the plug-ins with install.sh / uninstall.sh
#   MurmexDelay-VERSION-windows-x64-setup.exe     the Windows installer
#   MurmexDelay-VERSION-windows-x64.zip           the same files as a plain archive
#   SHA256SUMS
# The version is the project's, read from the builds. The CLAP and LV2 plug-ins are packaged
# whenever the builds produce them.
# Usage: scripts/package.sh [--no-build]   (--no-build packages the builds as they are)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
linux_build=build/release
windows_build=build/windows
stage=build/package
dist=dist
jobs=$(nproc)

if [ "${1:-}" != "--no-build" ]; then
  bash scripts/install-deps.sh
  cmake -S . -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMURMEX_BUILD_TESTS=OFF
  cmake --build "$linux_build" -j "$jobs" --target murmex_release_files
  cmake -S . -B "$windows_build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/mingw-w64-x86_64.cmake \
    -DCMAKE_BUILD_TYPE=Release -DMURMEX_BUILD_BENCHMARKS=OFF
  cmake --build "$windows_build" -j "$jobs" --target murmex_release_files
fi

project_version() { sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$1/CMakeCache.txt"; }
version=$(project_version "$linux_build")
if [ -z "$version" ] || [ "$version" != "$(project_version "$windows_build")" ]; then
  echo "the Linux and Windows builds must be configured, from the same version" >&2
  exit 1
fi
# A plug-in file or bundle a build produced, or nothing.
built() { find "$1" -name "$2" -not -path '*/CMakeFiles/*' -prune -print -quit; }
linux_clap=$(built "$linux_build" MurmexDelay.clap)
linux_lv2=$(built "$linux_build" MurmexDelay.lv2)
windows_clap=$(built "$windows_build" MurmexDelay.clap)
formats="VST3, VST2${linux_clap:+, CLAP}${linux_lv2:+, LV2}"

rm -rf "$stage" "$dist"
mkdir -p "$stage" "$dist"
strip_linux() { strip --strip-unneeded --remove-section=.comment --remove-section=.note "$@"; }

# --- The Debian package -------------------------------------------------------------------
deb=$stage/deb
vst3=$deb/usr/lib/vst3/MurmexDelay.vst3
share=$deb/usr/share/murmexdelay
doc=$deb/usr/share/doc/murmexdelay
mkdir -p "$deb/DEBIAN" "$deb/usr/bin" "$deb/usr/lib/vst3" "$deb/usr/lib/vst" "$share" "$doc" \
  "$deb/usr/share/man/man1"
cp -RL "$linux_build/MurmexDelay.vst3" "$vst3"
# The presets are data: kept under /usr/share and reached from the bundle through a link.
mv "$vst3/Contents/Resources/Presets" "$share/presets"
ln -s ../../../../../share/murmexdelay/presets "$vst3/Contents/Resources/Presets"
ln -s ../vst3/MurmexDelay.vst3/Contents/x86_64-linux/MurmexDelay.so "$deb/usr/lib/vst/MurmexDelay.so"
[ -z "$linux_clap" ] || install -D -m 644 "$linux_clap" "$deb/usr/lib/clap/MurmexDelay.clap"
if [ -n "$linux_lv2" ]; then
  mkdir -p "$deb/usr/lib/lv2"
  cp -RL "$linux_lv2" "$deb/usr/lib/lv2/MurmexDelay.lv2"
fi
install -m 755 "$linux_build/tools/murmex-render" "$deb/usr/bin/murmex-render"
gzip -9n <docs/murmex-render.1 >"$deb/usr/share/man/man1/murmex-render.1.gz"
cp packaging/debian/copyright "$doc/copyright"
gzip -9n <README.md >"$doc/README.md.gz"
release_date=$(git log -1 --format=%aD 2>/dev/null || date -R)
printf 'murmexdelay (%s) unstable; urgency=medium\n\n  * Release %s.\n\n -- %s  %s\n' \
  "$version" "$version" "$(sed -n 's/^Maintainer: //p' packaging/debian/control.in)" \
  "$release_date" | gzip -9n >"$doc/changelog.gz"

libraries=()
while IFS= read -r -d '' file; do
  if readelf -h "$file" >/dev/null 2>&1; then libraries+=("$file"); fi
done < <(find "$deb/usr" -type f -print0)
strip_linux "${libraries[@]}"
find "$deb" -type d -exec chmod 755 {} +
find "$deb/usr" -type f -exec chmod 644 {} +
chmod 755 "$deb/usr/bin/murmex-render"

# The dependencies, computed from the libraries the binaries link (dpkg-shlibdeps wants to
# run inside a source package: a minimal one in a scratch folder).
shlibs=$stage/shlibs
mkdir -p "$shlibs/debian"
printf 'Source: murmexdelay\n\nPackage: murmexdelay\nArchitecture: amd64\n' >"$shlibs/debian/control"
shlib_args=()
for library in "${libraries[@]}"; do shlib_args+=("-e$root/$library"); done
depends=$(cd "$shlibs" && dpkg-shlibdeps -O "${shlib_args[@]}" 2>/dev/null |
  sed -n 's/^shlibs:Depends=//p')
installed_size=$(du -sk --apparent-size "$deb/usr" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@INSTALLED_SIZE@/$installed_size/" \
  -e "s/@DEPENDS@/$depends/" -e "s/@FORMATS@/$formats/g" \
  packaging/debian/control.in >"$deb/DEBIAN/control"
(cd "$deb" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$deb/DEBIAN/md5sums"
chmod 644 "$deb/DEBIAN/control" "$deb/DEBIAN/md5sums"
dpkg-deb --root-owner-group -Zxz --build "$deb" "$dist/murmexdelay_${version}_amd64.deb" >/dev/null

# --- The Linux archive --------------------------------------------------------------------
linux_name=MurmexDelay-$version-linux-x86_64
linux=$stage/$linux_name
mkdir -p "$linux"
cp -RL "$linux_build/MurmexDelay.vst3" "$linux/"
[ -z "$linux_clap" ] || cp "$linux_clap" "$linux/"
[ -z "$linux_lv2" ] || cp -RL "$linux_lv2" "$linux/"
strip_linux "$linux/MurmexDelay.vst3/Contents/x86_64-linux/MurmexDelay.so"
[ -z "$linux_lv2" ] || strip_linux "$linux"/MurmexDelay.lv2/*.so
cp packaging/linux/install.sh packaging/linux/uninstall.sh packaging/linux/README.txt LICENSE "$linux/"
tar -C "$stage" --owner=0 --group=0 --sort=name -czf "$dist/$linux_name.tar.gz" "$linux_name"

# --- Windows: the zip archive and the installer ---------------------------------------------
windows_name=MurmexDelay-$version-windows-x64
windows=$stage/$windows_name
mkdir -p "$windows"
cp -R "$windows_build/MurmexDelay.vst3" "$windows/"
windows_dll=$windows/MurmexDelay.vst3/Contents/x86_64-win/MurmexDelay.vst3
x86_64-w64-mingw32-strip --strip-unneeded "$windows_dll"
cp "$windows_dll" "$windows/MurmexDelay.dll"
[ -z "$windows_clap" ] || cp "$windows_clap" "$windows/"
cp LICENSE "$windows/LICENSE.txt"
cp packaging/windows/README.txt "$windows/README.txt"
(cd "$stage" && zip -qrX "$root/$dist/$windows_name.zip" "$windows_name")
makensis -V2 -DVERSION="$version" -DSTAGE="$root/$windows" \
  -DOUTFILE="$root/$dist/$windows_name-setup.exe" ${windows_clap:+-DCLAP} \
  packaging/windows/MurmexDelay.nsi

(cd "$dist" && sha256sum -- *.deb *.tar.gz *.exe *.zip >SHA256SUMS)
echo "packages of MurmexDelay $version in $root/$dist:"
ls -l "$dist"
