#!/usr/bin/env bash
# Starts the program. Without a display, starts it on a virtual one, saves a screenshot
# of the main window and closes it again.
set -euo pipefail
build=${1:-build}
exe="$build/app/shopping-list"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe"
fi
echo "No display found: starting the program on a virtual display (Xvfb) for a screenshot."
shot=$(bash "$(dirname "$0")/screenshot.sh" "$PWD" "$build/screenshot.png" "$exe")
echo "Screenshot of the main window: $shot"
