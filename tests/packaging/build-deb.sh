#!/usr/bin/env bash
# Builds the Debian package from the existing build (no second compile) into a folder and
# prints the package's path. Exit code 77 (skipped) without the Debian packaging tools.
#   build-deb.sh BUILD_DIR OUT_DIR
set -euo pipefail
build=$1 out=$2

for tool in dpkg-deb dpkg-shlibdeps cpack; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing" >&2; exit 77; }
done
fail() { echo "FAIL: $*" >&2; exit 1; }

# Package what the build tree installs, as it is. Naming Ninja, which has no "preinstall"
# target, keeps CPack from building the project first (in the tree the other tests are
# using) whatever generator configured it.
mkdir -p "$out"
cpack --config "$build/CPackConfig.cmake" -B "$out/cpack" -D CPACK_CMAKE_GENERATOR=Ninja \
  >"$out/cpack.log" 2>&1 || { cat "$out/cpack.log" >&2; fail "cpack"; }
grep -q "Run preinstall target" "$out/cpack.log" && fail "cpack built the project again"
debs=("$out"/cpack/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one .deb in: $(ls "$out/cpack")"
echo "${debs[0]}"
