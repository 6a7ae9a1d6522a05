#!/usr/bin/env bash
# Runs the program under a virtual display in a given folder, saves a PNG of the main
# window, then closes the program the normal way (as its close box would).
#   scripts/screenshot.sh WORKDIR OUTPUT.png [EXECUTABLE]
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

(cd "$workdir" && DISPLAY=$display QT_QPA_PLATFORM=xcb exec "$exe") &
app=$!
win=""
for _ in $(seq 100); do
  win=$(xwininfo -display "$display" -root -tree 2>/dev/null | awk '/"Shopping List/ {print $1; exit}')
  [ -n "$win" ] && break
  sleep 0.1
done
sleep "${SCREENSHOT_DELAY:-1.5}"
if [ -n "$win" ]; then
  import -display "$display" -window "$win" "$out"
else
  import -display "$display" -window root "$out"
fi
kill -TERM $app 2>/dev/null || true
wait $app 2>/dev/null || true
echo "$out"
