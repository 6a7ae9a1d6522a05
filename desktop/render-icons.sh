#!/usr/bin/env bash
# Renders the PNG icons from the one source, desktop/shopping-list.svg, into
# desktop/icons/hicolor/<size>x<size>/apps/. Run it after changing the SVG and commit the
# result; the icon test fails while a committed PNG differs from a fresh render.
#   desktop/render-icons.sh [OUTPUT_FOLDER]   (default: desktop/icons)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/icons}
sizes=(16 32 48 64 128 256)
for size in "${sizes[@]}"; do
  dir=$out/hicolor/${size}x${size}/apps
  mkdir -p "$dir"
  rsvg-convert --width "$size" --height "$size" --format png \
    --output "$dir/shopping-list.png" "$here/shopping-list.svg"
done
