#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the factory presets (resources/presets/Factory/*.txt) with murmex-render. Run it after
# changing a setting here, then listen: murmex-render --preset NAME --summary in.wav out.wav
# and raise the bank's number in Factory/.bank, so that editors already installed bring the
# new files into their users' Factory folders.
# Usage: resources/presets/make-factory-presets.sh [path/to/murmex-render]
set -euo pipefail
cd "$(dirname "$0")"
render=${1:-../../build/release/tools/murmex-render}
out=Factory
mkdir -p "$out"

preset() {
  local name=$1 description=$2
  shift 2
  local settings=()
  for setting in "$@"; do settings+=(--set "$setting"); done
  "$render" --save-preset "$out/$name.txt" --author "MurmexDelay" --description "$description" \
    "${settings[@]}"
}

preset "Slapback" "One short, bright repeat for vocals and rockabilly guitar." \
  "Delay Left=110" "FB Left=8" "Dry / Wet=32" "High Cut=9000" "Low Cut=120"
preset "Dotted Eighth Lead" "Dotted-eighth echoes that fill the gaps of a lead line (host tempo)." \
  "Sync Left=ON" "Delay L Synced=1/8." "FB Left=42" "Dry / Wet=30" "High Cut=6500" "Low Cut=150"
preset "Ping-Pong" "Quarter-second echoes bouncing between left and right." \
  "Output Mode=PINGPONG" "Delay Left=330" "FB Left=48" "Dry / Wet=38" "High Cut=8000"
preset "Dark Tape Repeat" "Warm, darkening repeats with drive, like a worn tape echo." \
  "Delay Left=420" "FB Left=62" "Dry / Wet=35" "High Cut=2200" "Low Cut=140" "Overdrive=35" \
  "Mod Power=ON" "Mod Effect=LPF" "Mod Rate=0.35" "Mod Depth=15" "Mod Cutoff=2400"
preset "Ambient Wash" "Long diffused repeats that melt into a pad behind the dry sound." \
  "Link Delay=OFF" "Delay Left=640" "Delay Right=890" "FB Left=72" "Dry / Wet=45" \
  "Diffusion=85" "High Cut=5000" "Low Cut=200" "MS Width=160" "Output Mode=MIDSIDE"
preset "Ducked Vocal" "Echoes that stay out of the way while the singer sings and bloom in gaps." \
  "Delay Left=380" "FB Left=40" "Dry / Wet=40" "Ducking=70" "High Cut=7000" "Low Cut=180"
preset "Gated Rhythm" "A tight burst of eighth-note repeats cut off by the gate." \
  "Sync Left=ON" "Delay L Synced=1/8" "FB Left=70" "Dry / Wet=40" "Gate=6" "High Cut=10000"
preset "Reverse Swell" "Backwards echoes that swell into each note." \
  "Delay Left=600" "FB Left=35" "Dry / Wet=45" "Reverse=100" "High Cut=8000" "Low Cut=120"
preset "Chorus Echo" "Echoes thickened by a slow chorus, wide and shimmering." \
  "Link Delay=OFF" "Delay Left=280" "Delay Right=300" "FB Left=38" "Dry / Wet=35" \
  "Mod Power=ON" "Mod Effect=CHORUS" "Mod Rate=0.8" "Mod Depth=45" "Mod Intensity=70" \
  "Mod Mix=POSTMIX"
preset "Phaser Dub" "Long dub feedback swept by a slow phaser in the repeats." \
  "Delay Left=500" "FB Left=78" "Dry / Wet=42" "High Cut=4500" "Low Cut=250" "Mod Power=ON" \
  "Mod Effect=PHASER" "Mod Rate=0.15" "Mod Depth=80" "Mod Intensity=75" "Mod Mix=PREMIX"
