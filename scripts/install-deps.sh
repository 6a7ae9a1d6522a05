#!/usr/bin/env bash
# Installs the Debian packages that a task needs, by set:
#   install-deps.sh [SET...]   (no set: build)
#   build     compile the program and run it on a desktop
#   headless  a virtual display to run the program and take screenshots without one (in a
#             dark theme too, through qt6ct), and to read what a screen reader reads
#   test      the tests, the fuzz smoke tests and the benchmarks (built with the tests)
#   package   build the Debian package and check it and its desktop metadata
#   windows   cross-build the Windows program, its Qt and ICU (from Debian's source packages),
#             run its tests under Wine and make its installer
# Idempotent: quiet and fast when everything is present; `apt-get update` runs only when
# something is missing.
set -euo pipefail

declare -A sets=(
  [build]="build-essential cmake ninja-build pkg-config
           qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
           qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
           fonts-dejavu-core"
  [headless]="xvfb xauth x11-utils imagemagick qt6ct
              xdotool xclip dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0"
  [test]="libbenchmark-dev libpugixml-dev clang libclang-rt-14-dev clang-format poppler-utils"
  [package]="dpkg-dev lintian appstream desktop-file-utils librsvg2-bin imagemagick groff-base
             shared-mime-info libglib2.0-bin"
  [windows]="g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 nsis zip unzip
             dpkg-dev xz-utils perl python3 xvfb xauth imagemagick xdotool x11-utils poppler-utils
             fonts-wine"
)

wanted=("$@")
[ ${#wanted[@]} -gt 0 ] || wanted=(build)
packages=()
for set in "${wanted[@]}"; do
  [ -n "${sets[$set]+x}" ] || { echo "install-deps: unknown set '$set' (build, headless, test, package, windows)" >&2; exit 2; }
  # Every task builds the program first.
  # shellcheck disable=SC2206
  packages+=(${sets[build]} ${sets[$set]})
done

missing=()
for p in $(printf '%s\n' "${packages[@]}" | sort -u); do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Debian ships no Qt or ICU built for Windows; their source packages are built instead, so
# the windows set needs the archive's source entries as well.
needs_sources=0
if printf '%s\n' "${wanted[@]}" | grep -qx windows \
   && ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ \
   && ! grep -qs '^deb-src ' /etc/apt/sources.list; then
  needs_sources=1
fi

[ ${#missing[@]} -eq 0 ] && [ $needs_sources -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
if [ $needs_sources -eq 1 ]; then
  echo "install-deps: adding Debian's source packages (bookworm main) for the Windows build"
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' \
    'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
    $SUDO tee /etc/apt/sources.list.d/shopping-list-sources.sources >/dev/null
fi
$SUDO apt-get update -qq
[ ${#missing[@]} -eq 0 ] && exit 0
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
