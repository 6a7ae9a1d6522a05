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
# The programs find their DLLs on Wine's PATH: Qt's and ICU's, and the cross compiler's
# runtime (libstdc++, libgcc, winpthread).
deps=$(sed -n 's/^SLM_WINDOWS_DEPS:[A-Z]*=//p' "$build/CMakeCache.txt")
runtime=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
winpath=""
for dir in "$deps/qt/bin" "$deps/icu/bin" "$runtime" /usr/x86_64-w64-mingw32/lib; do
  winpath="$winpath${winpath:+;}Z:${dir//\//\\}"
done
export WINEPATH="$winpath${WINEPATH:+;$WINEPATH}"
stop() { wineserver -k 2>/dev/null || true; }
trap stop EXIT
# The server starts in the prefix, so the prefix's folder comes first.
mkdir -p "$WINEPREFIX"
wineserver -p
# The prefix's own processes (its services) start here, not in the first test, whose
# output pipe they would keep open until ctest gives up on it.
wine wineboot -i >/dev/null 2>&1
# Wine sets %LOCALAPPDATA% from the session's registry, over what a program was started
# with: for this session it is taken from the environment, so that each test gets the
# state folder run-in-fresh-dir.sh gives it (unset, it is no absolute path, and the
# program takes the known folder).
wine reg add 'HKCU\Volatile Environment' /v LOCALAPPDATA /t REG_EXPAND_SZ /d '%LOCALAPPDATA%' /f >/dev/null
# The recent lists the tests stored in the registry in an earlier run.
wine reg delete 'HKCU\Software\Shopping List Manager' /f >/dev/null 2>&1 || true
# Wine's desktop process starts here too: the first test that makes a window would start it
# otherwise, and it would hold that test's output pipe open for as long as it runs.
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
