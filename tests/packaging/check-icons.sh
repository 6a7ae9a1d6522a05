#!/usr/bin/env bash
# The committed PNG icons are renders of desktop/shopping-list.svg at their sizes: renders
# afresh and compares pixel by pixel. Exit code 77 (skipped) without rsvg-convert.
#   check-icons.sh SOURCE_DIR
set -euo pipefail
src=$1
command -v rsvg-convert >/dev/null || { echo "skipped: rsvg-convert is missing"; exit 77; }
command -v compare >/dev/null || { echo "skipped: ImageMagick's compare is missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

"$src/desktop/render-icons.sh" "$work"
for size in 16 32 48 64 128 256; do
  committed=$src/desktop/icons/hicolor/${size}x${size}/apps/shopping-list.png
  fresh=$work/hicolor/${size}x${size}/apps/shopping-list.png
  if [ ! -f "$committed" ]; then
    echo "FAIL: $committed is missing"; status=1; continue
  fi
  geometry=$(identify -format '%wx%h' "$committed")
  if [ "$geometry" != "${size}x${size}" ]; then
    echo "FAIL: $committed is $geometry"; status=1; continue
  fi
  # Absolute error: the number of pixels that differ by more than rounding.
  differing=$(compare -metric AE -fuzz 1% "$committed" "$fresh" null: 2>&1) || true
  if [ "$differing" != 0 ]; then
    echo "FAIL: $committed differs from a render of the SVG in $differing pixels;" \
         "run desktop/render-icons.sh and commit the result"
    status=1
  fi
done

# The About box's resource is the 64-pixel render, not a picture of its own.
about_icon=$(readlink -f "$src/resources/shopping-list.png")
[ "$about_icon" = "$(readlink -f "$src/desktop/icons/hicolor/64x64/apps/shopping-list.png")" ] \
  || { echo "FAIL: resources/shopping-list.png is not the 64-pixel render"; status=1; }
exit $status
