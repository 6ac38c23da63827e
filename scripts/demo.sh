#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the dependencies, builds the release and renders a demo through the delay.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash scripts/install-deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DMURMEX_BUILD_TESTS=OFF
cmake --build build/release -j "$jobs"

# Install the plug-in where Linux hosts look for it: the bundle for VST3 hosts, and the same
# library for VST2 hosts (a link, so that both always load the same build).
bundle=build/release/MurmexDelay.vst3
vst3_dir="$HOME/.vst3"
vst2_dir="$HOME/.vst"
installed_bundle="$vst3_dir/MurmexDelay.vst3"
mkdir -p "$vst3_dir" "$vst2_dir"
rm -rf "$installed_bundle"
cp -R "$bundle" "$installed_bundle"
ln -sfn "$installed_bundle/Contents/x86_64-linux/MurmexDelay.so" "$vst2_dir/MurmexDelay.so"
echo "installed $installed_bundle and $vst2_dir/MurmexDelay.so"
# CLAP hosts look in ~/.clap.
clap_dir="$HOME/.clap"
mkdir -p "$clap_dir"
install -m 755 build/release/MurmexDelay.clap "$clap_dir/MurmexDelay.clap"
echo "installed $clap_dir/MurmexDelay.clap"
# LV2 hosts look in ~/.lv2 for bundles.
installed_lv2="$HOME/.lv2/MurmexDelay.lv2"
mkdir -p "$HOME/.lv2"
rm -rf "$installed_lv2"
cp -R build/release/MurmexDelay.lv2 "$installed_lv2"
echo "installed $installed_lv2"

render=build/release/tools/murmex-render
bash scripts/install-factory-presets.sh "$render"
demo_dir=build/release/demo
mkdir -p "$demo_dir"
# The demo runs through the installed bundle, loaded the way a host loads it; the effect's
# settings are saved as a host would save them in a project.
"$render" --plugin "$installed_bundle" --gen noise --seconds 0.05 --tail 3 \
  --set "Delay Left=375" --set "Link Delay=OFF" --set "Delay Right=500" \
  --set "FB Left=45" --set "Link FB=ON" --set "Dry / Wet=50" \
  --state-out "$demo_dir/demo.state" --summary "$demo_dir/demo.wav"
echo "demo written to $demo_dir/demo.wav (settings in $demo_dir/demo.state)"
