#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Removes what install.sh installed for the current user. The user's presets and settings stay;
# a plug-in folder is removed too when nothing else is left in it.
set -eu
for installed in .vst3/MurmexDelay.vst3 .vst/MurmexDelay.so .clap/MurmexDelay.clap \
  .lv2/MurmexDelay.lv2; do
  if [ -e "$HOME/$installed" ] || [ -L "$HOME/$installed" ]; then
    rm -rf "${HOME:?}/$installed"
    echo "removed $HOME/$installed"
  fi
  rmdir "$HOME/$(dirname "$installed")" 2>/dev/null || true
done
