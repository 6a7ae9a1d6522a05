#!/usr/bin/env bash
# Runs the program under a virtual display in a given folder, saves a PNG of the main
# window, then closes the program the normal way (as its close box would).
#   scripts/screenshot.sh WORKDIR OUTPUT.png [EXECUTABLE]
# Optional settings:
#   SCREENSHOT_THEME=dark        the desktop's dark colour scheme (qt6ct's "darker"), as a
#                                user who picked it in the Qt theme tool sees the program
#   SCREENSHOT_KEYS="ctrl+n"     keys typed into the main window first (xdotool names)
#   SCREENSHOT_WINDOW="Add A"    capture the window whose caption starts with this
#   SCREENSHOT_DELAY=1.5         seconds to wait before the keys and before the picture
set -euo pipefail
bash "$(dirname "$0")/install-deps.sh" headless
workdir=$(realpath -m "${1:?working folder}")
out=$(realpath -m "${2:?output png}")
exe=$(realpath -m "${3:-build/shopping-list}")
[ -x "$exe" ] || exe=$(realpath -m "$(dirname "$0")/../build/app/shopping-list")
mkdir -p "$workdir" "$(dirname "$out")"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
fi

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

theme=()
if [ "${SCREENSHOT_THEME:-}" = dark ]; then
  config=$(mktemp -d)
  mkdir -p "$config/qt6ct"
  # Only the colours change: the fonts stay those of the light pictures.
  cat >"$config/qt6ct/qt6ct.conf" <<'EOF'
[Appearance]
custom_palette=true
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
style=Fusion

[Fonts]
general="Sans Serif,9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
fixed="Monospace,9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
EOF
  theme=(XDG_CONFIG_HOME="$config" QT_QPA_PLATFORMTHEME=qt6ct)
fi

(cd "$workdir" && exec env DISPLAY="$display" QT_QPA_PLATFORM=xcb "${theme[@]}" "$exe") &
app=$!
# The window whose caption starts with $1, once it is there.
find_window() {
  local found=""
  for _ in $(seq 100); do
    found=$(xwininfo -display "$display" -root -tree 2>/dev/null |
      awk -v want="\"$1" 'index($0, want) {print $1; exit}')
    [ -n "$found" ] && break
    sleep 0.1
  done
  echo "$found"
}
win=$(find_window "Shopping List")
sleep "${SCREENSHOT_DELAY:-1.5}"
if [ -n "${SCREENSHOT_KEYS:-}" ] && [ -n "$win" ]; then
  DISPLAY=$display xdotool windowfocus --sync "$win"
  # shellcheck disable=SC2086
  DISPLAY=$display xdotool key --delay 150 $SCREENSHOT_KEYS
  sleep "${SCREENSHOT_DELAY:-1.5}"
fi
if [ -n "${SCREENSHOT_WINDOW:-}" ]; then
  win=$(find_window "$SCREENSHOT_WINDOW")
fi
if [ -n "$win" ]; then
  import -display "$display" -window "$win" "$out"
else
  import -display "$display" -window root "$out"
fi
kill -TERM $app 2>/dev/null || true
wait $app 2>/dev/null || true
echo "$out"
