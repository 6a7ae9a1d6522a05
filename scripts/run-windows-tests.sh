#!/usr/bin/env bash
# Runs the cross-built tests of BUILD under Wine, in a Wine prefix of the build's own.
#   run-windows-tests.sh BUILD [JOBS] [ctest arguments...]
# The Wine server is started before ctest and stopped after it: a server that the first
# test started would keep ctest's output pipe open, and ctest would never end.
set -euo pipefail
build=$(cd "$1" && pwd); shift
jobs=${1:-$(nproc)}; [ $# -gt 0 ] && shift
export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
export WINEARCH=win64
# No window of Wine's own (the tests run offscreen) and no prompt to install Mono or Gecko.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
stop() { wineserver -k 2>/dev/null || true; }
trap stop EXIT
mkdir -p "$WINEPREFIX"
wineserver -p
# The prefix's own processes (its services) start here, not in the first test, whose
# output pipe they would keep open until ctest gives up on it.
wine wineboot -i >/dev/null 2>&1
# So does Wine's desktop process, which the first test that makes a window would otherwise
# start: it would hold that test's output pipe open for as long as it runs.
wine explorer.exe /desktop >/dev/null 2>&1 &
desktop_up() {
  local pid
  for pid in $(pgrep -f 'explorer.exe /desktop'); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX" && return 0
  done
  return 1
}
for _ in $(seq 100); do desktop_up && break; sleep 0.1; done
cd "$build"
ctest --output-on-failure -j "$jobs" "$@"
