#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs MurmexDelay for the current user, without root: the VST3 bundle into ~/.vst3, the
# same library for VST2 hosts as a link in ~/.vst, and the CLAP and LV2 plug-ins (where this
# archive has them) into ~/.clap and ~/.lv2. Running it again replaces an earlier installation.
# The editor puts the factory presets into the user's presets folder when it first opens.
set -eu
here=$(cd "$(dirname "$0")" && pwd)

install_copy() { # install_copy NAME FOLDER: replaces FOLDER/NAME with this archive's NAME
  [ -e "$here/$1" ] || return 0
  mkdir -p "$2"
  rm -rf "${2:?}/$1"
  cp -R "$here/$1" "$2/$1"
  echo "installed $2/$1"
}

install_copy MurmexDelay.vst3 "$HOME/.vst3"
install_copy MurmexDelay.clap "$HOME/.clap"
install_copy MurmexDelay.lv2 "$HOME/.lv2"
# A link, so that VST2 and VST3 hosts always load the same library.
mkdir -p "$HOME/.vst"
ln -sfn "$HOME/.vst3/MurmexDelay.vst3/Contents/x86_64-linux/MurmexDelay.so" "$HOME/.vst/MurmexDelay.so"
echo "installed $HOME/.vst/MurmexDelay.so"
