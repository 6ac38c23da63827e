#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The LV2 editor in a real LV2 host: jalv.gtk3, on a dummy JACK server and an X server of this
# script's own, runs the built bundle and opens the plug-in's own UI (not jalv's generic one).
# A drag on the "Ducking" knob must change its control port (read back from a preset that jalv
# saves from its port values), and "150%" of the zoom menu must resize jalv's window.
#   bash scripts/check-lv2-editor.sh [BUILD_DIR]      (default: build/dev)
# Exit status: 0 passed, 1 failed, 77 a needed program is missing.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/dev}")
bundle=$build/MurmexDelay.lv2
plugin_uri=urn:murmex:delay

for program in Xvfb jackd jack_wait jalv.gtk3 xdotool xwininfo; do
  if ! command -v "$program" >/dev/null; then
    echo "SKIP: $program is not installed (scripts/install-deps.sh)"
    exit 77
  fi
done
for file in manifest.ttl MurmexDelay.so MurmexDelay_ui.so; do
  if [ ! -e "$bundle/$file" ]; then
    echo "FAIL: $bundle/$file is missing; build the bundle first"
    exit 1
  fi
done

work=$(mktemp -d)
pids=()
finish() {
  for pid in "${pids[@]}"; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap finish EXIT
fail() {
  echo "FAIL: $*"
  echo "--- jalv's output (last lines) ---"
  grep -av '^\s*$' "$work/jalv.log" 2>/dev/null | tail -n 20 || true
  exit 1
}

# A home of our own: the editor's preferences, jalv's and GTK's files and the saved preset.
export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config XDG_DOCUMENTS_DIR=$HOME/Documents GSETTINGS_BACKEND=memory
mkdir -p "$HOME"
# Only this bundle and the LV2 vocabularies' own bundles (/usr/lib/lv2).
mkdir -p "$work/lv2"
ln -s "$bundle" "$work/lv2/MurmexDelay.lv2"
export LV2_PATH=$work/lv2:/usr/lib/lv2

# A sanitizer build's libraries load only into a host whose sanitizer runtime comes first, and
# jalv.gtk3 started with it preloaded hangs in GTK's start-up: such a build is not checked here.
if ldd "$bundle/MurmexDelay_ui.so" | grep -qE 'lib(asan|ubsan|tsan)\.so'; then
  echo "SKIP: $bundle is a sanitizer build; check a build without sanitizers"
  exit 77
fi

# The X server picks a free display itself and names it on a pipe; -noreset keeps it from
# restarting (and refusing connections) whenever its last client leaves.
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -screen 0 1920x1200x24 -nolisten tcp -noreset 3>"$work/displayfd" \
  >/dev/null 2>&1 &
pids+=($!)
read -r -t 10 number <"$work/displayfd" || fail "Xvfb did not start"
export DISPLAY=:$number

export JACK_DEFAULT_SERVER=murmex-check-$$
jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 256 \
  >"$work/jackd.log" 2>&1 &
pids+=($!)
timeout 10 jack_wait -w >/dev/null 2>&1 || fail "the dummy JACK server did not start"

# -d: jalv prints the atom messages between plug-in and UI.
jalv.gtk3 -d "$plugin_uri" >"$work/jalv.log" 2>&1 &
jalv=$!
pids+=("$jalv")

# Waits up to $1 tenths of a second for the command that follows to succeed.
wait_for() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}
# The window id of the first window matching an extended regular expression in the tree.
window_matching() {
  xwininfo -root -tree | grep -E -- "$1" | awk '{print $1; exit}'
}
has_window() { [ -n "$(window_matching "$1")" ]; }

# The editor's window: unnamed, 1026 x 504 at 100 %, inside jalv's window (titled with the
# plug-in's name).
wait_for 150 has_window '"Murmex ?Delay' || fail "jalv opened no window"
editor_pattern='has no name.* 1026x504\+0\+0 '
wait_for 50 has_window "$editor_pattern" || fail "the plug-in's own editor did not open"
grep -aq "UI: *$plugin_uri#ui" "$work/jalv.log" || fail "jalv did not load the plug-in's UI"
top=$(window_matching '"Murmex ?Delay')
editor=$(window_matching "$editor_pattern")
logged() { grep -aq -- "$1" "$work/jalv.log"; }
# The UI's hello reached the plug-in, whose answer came back: the host turns the UI's loop.
wait_for 50 logged 'Plugin => UI' || fail "no message from the plug-in reached the UI"
viewable() { xwininfo -id "$1" | grep -q 'IsViewable'; }
wait_for 50 viewable "$editor" || fail "the editor's window is not shown"
sleep 1

# Ducking (0 % by default): its knob at 100 %, pulled up by 50 pixels.
xdotool mousemove --window "$editor" 456 272 mousedown 1
sleep 0.3
for step in 1 2 3 4 5; do
  xdotool mousemove --window "$editor" 456 $((272 - 10 * step))
  sleep 0.1
done
xdotool mouseup 1
# The edit marks the preset name modified, and the UI tells the plug-in.
wait_for 30 logged 'presetName> "Init\*"' || fail "the editor did not take the drag"

# jalv keeps no log of input ports: its "Save Preset..." (Presets menu) writes their values.
xdotool mousemove --window "$top" 70 12 click 1
sleep 0.5
xdotool mousemove --window "$top" 110 37 click 1
wait_for 50 has_window '"Save Preset"' || fail "jalv's Save Preset dialog did not open"
dialog=$(window_matching '"Save Preset"')
wait_for 50 viewable "$dialog" || fail "jalv's Save Preset dialog was not shown"
# The file chooser fills itself in after it shows; clicks before that are lost.
sleep 1.5
xdotool mousemove --window "$dialog" 300 26 click 1
xdotool type --delay 20 dragged
size_of() { xwininfo -id "$1" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w, h}'; }
read -r width height < <(size_of "$dialog")
# Its Save button, in the bottom right corner; GTK takes a click only once the pointer is in.
xdotool mousemove --window "$dialog" $((width - 50)) $((height - 27))
sleep 0.5
xdotool click 1
preset_written() { compgen -G "$HOME/*dragged.preset.lv2/dragged.ttl" >/dev/null; }
wait_for 50 preset_written || fail "jalv saved no preset"
ducking=$(grep -A1 'lv2:symbol "ducking"' "$HOME"/*dragged.preset.lv2/dragged.ttl |
  awk '/pset:value/ {print $2}')
awk -v value="${ducking:-0}" 'BEGIN {exit !(value > 0 && value <= 100)}' ||
  fail "the drag left the ducking port at ${ducking:-nothing}"
echo "the drag set the ducking port to $ducking"

# RESIZE opens the zoom menu on "100%"; two entries down is "150%".
xdotool mousemove --window "$editor" 848 18 click 1
sleep 0.5
xdotool key Down
sleep 0.1
xdotool key Down
sleep 0.1
xdotool key Return
zoomed() { [ "$(size_of "$editor")" = "1539 756" ]; }
wait_for 50 zoomed || fail "the editor did not grow to 1539 x 756"
top_width=$(xwininfo -id "$top" | awk '/Width:/ {print $2}')
[ "$top_width" -ge 1539 ] || fail "jalv's window stayed $top_width pixels wide"
echo "the zoom menu resized jalv's window to $top_width pixels wide"

kill -TERM "$jalv"
wait_for 100 bash -c "! kill -0 $jalv 2>/dev/null" || fail "jalv did not quit"
# Among them the complaints of jalv's toolkit about the size the embedded editor asks for.
if grep -aqE 'X Error|Gtk-(WARNING|CRITICAL).*Suil' "$work/jalv.log"; then
  fail "errors while jalv ran or quit"
fi
echo "PASS: jalv.gtk3 opened the plug-in's own editor; drag and zoom reached the host"
