#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Copies the factory presets into the user's presets folder, "Factory" beside "User", where
# the editor's preset browser lists them. Running it again replaces them with the shipped
# versions and leaves every other folder (the user's own presets) alone. The bank's number goes
# with them, so the editor finds the folder up to date.
# Usage: scripts/install-factory-presets.sh [path/to/murmex-render]
set -euo pipefail
cd "$(dirname "$0")/.."
render=${1:-build/release/tools/murmex-render}
root=$("$render" --presets-folder)
root=${root%/}
mkdir -p "$root/Factory" "$root/User"
cp resources/presets/Factory/*.txt resources/presets/Factory/.bank "$root/Factory/"
echo "installed $(ls resources/presets/Factory/*.txt | wc -l) factory presets in $root/Factory"
