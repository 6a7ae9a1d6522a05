#!/usr/bin/env bash
# Builds Qt (qtbase) and ICU for 64-bit Windows from Debian's source packages, once per
# machine, into a folder outside the clone, and prints that folder. A folder is reused while
# the source versions and the options below are the same; anything else builds a new one.
#   build-windows-deps.sh [JOBS]
# The folder: $SLM_WINDOWS_DEPS_ROOT (default ~/.cache/shopping-list-windows)/<key>/
#   qt/   Qt for Windows (Core, Gui, Widgets, PrintSupport, Test and their plugins)
#   icu/  ICU for Windows (Qt's collation, so that lists sort as on Linux)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${1:-$(nproc)}"
root="${SLM_WINDOWS_DEPS_ROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/shopping-list-windows}"
toolchain="$here/cmake/windows-toolchain.cmake"

qt_version="$(apt-cache showsrc qt6-base | sed -n 's/^Version: //p' | sort -V | tail -1)"
icu_version="$(apt-cache showsrc icu | sed -n 's/^Version: //p' | sort -V | tail -1)"
[ -n "$qt_version" ] && [ -n "$icu_version" ] || {
  echo "build-windows-deps: Debian's source packages are not known to apt; run scripts/install-deps.sh windows" >&2
  exit 1
}

icu_options=(--host=x86_64-w64-mingw32 --disable-tests --disable-samples --disable-extras
             --disable-layoutex --enable-shared --disable-static)
qt_options=(-release -shared -xplatform win32-g++ -nomake examples -nomake tests -nomake benchmarks
            -no-opengl -no-dbus -no-openssl -no-zstd -icu
            -qt-zlib -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz -qt-pcre -qt-doubleconversion
            -no-feature-sql -no-feature-network -no-feature-concurrent -no-feature-xml
            -no-feature-vulkan -no-feature-tabletevent)
# Debian's source has no wintab.h, so tablet events stay off; Direct2D stays on, since Qt
# 6.4.2 without it leaves DirectWrite's symbols undefined in the windows plugin.
key_text="qt $qt_version icu $icu_version ${icu_options[*]} ${qt_options[*]}
$(x86_64-w64-mingw32-g++-posix --version | head -1)
$(grep '^set(CMAKE_' "$toolchain" | grep -v CROSSCOMPILING_EMULATOR)"
key="$(printf '%s' "$key_text" | sha256sum | cut -c1-16)"
prefix="$root/$key"

if [ -f "$prefix/complete" ]; then
  echo "$prefix"
  exit 0
fi

log() { echo "build-windows-deps: $*" >&2; }
work="$root/build-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
log "building ICU $icu_version and Qt $qt_version for Windows in $work (about 30 minutes on 2 cores, once)"
start=$SECONDS

cd "$work"
apt-get source -qq icu >/dev/null 2>&1 || apt-get source icu >&2
apt-get source -qq qt6-base >/dev/null 2>&1 || apt-get source qt6-base >&2
icu_src="$(ls -d "$work"/icu-*/ | head -1)source"
qt_src="$(ls -d "$work"/qt6-base-*/ | head -1)"

# ICU's data is packaged by its own tools, so a native build of them comes first.
mkdir -p icu-native icu-windows
(cd icu-native && "$icu_src/configure" --disable-tests --disable-samples --disable-extras \
   --disable-layoutex >config.log.out 2>&1 && make -j"$jobs" >make.log 2>&1) ||
  { log "ICU's native build failed: see $work/icu-native"; exit 1; }
(cd icu-windows && CC=x86_64-w64-mingw32-gcc-posix CXX=x86_64-w64-mingw32-g++-posix \
   "$icu_src/configure" "${icu_options[@]}" --with-cross-build="$work/icu-native" \
   --prefix="$prefix/icu" >config.log.out 2>&1 &&
 make -j"$jobs" >make.log 2>&1 && make install >install.log 2>&1) ||
  { log "ICU's Windows build failed: see $work/icu-windows"; exit 1; }
log "ICU built after $((SECONDS - start)) s"

mkdir -p qt-windows
(cd qt-windows && SLM_WINDOWS_DEPS="$prefix" "$qt_src/configure" -prefix "$prefix/qt" \
   "${qt_options[@]}" -qt-host-path /usr -- -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
   -DSLM_WINDOWS_DEPS="$prefix" -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
   -DICU_ROOT="$prefix/icu" >configure.log 2>&1) ||
  { log "Qt's configure failed: see $work/qt-windows/configure.log"; exit 1; }
(cd qt-windows && SLM_WINDOWS_DEPS="$prefix" cmake --build . --parallel "$jobs" >build.log 2>&1 &&
 cmake --install . >install.log 2>&1) ||
  { log "Qt's build failed: see $work/qt-windows/build.log"; exit 1; }
log "Qt built after $((SECONDS - start)) s"

printf '%s\n' "$key_text" >"$prefix/complete"
cd "$root" && rm -rf "$work"
echo "$prefix"
