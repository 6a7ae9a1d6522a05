#!/usr/bin/env bash
# Installs the Debian packages that a task needs, by set:
#   install-deps.sh [SET...]   (no set: build)
#   build     compile the program and run it on a desktop
#   headless  a virtual display to run the program and take screenshots without one (in a
#             dark theme too, through qt6ct), and to read what a screen reader reads
#   test      the tests, the fuzz smoke tests and the benchmarks (built with the tests)
#   package   build the Debian package and check it and its desktop metadata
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
)

wanted=("$@")
[ ${#wanted[@]} -gt 0 ] || wanted=(build)
packages=()
for set in "${wanted[@]}"; do
  [ -n "${sets[$set]+x}" ] || { echo "install-deps: unknown set '$set' (build, headless, test, package)" >&2; exit 2; }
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

[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
