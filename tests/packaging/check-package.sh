#!/usr/bin/env bash
# Builds the Debian package from the existing build (no second compile) and checks its
# control fields and contents with dpkg-deb. Exit code 77 (skipped) without the Debian
# packaging tools.
#   check-package.sh BUILD_DIR VERSION APPSTREAM_ID
set -euo pipefail
build=$1 version=$2 id=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

status=0
deb=$("$(dirname "$0")/build-deb.sh" "$build" "$work/out") || status=$?
[ $status -eq 0 ] || exit $status
arch=$(dpkg --print-architecture)
[ "$(basename "$deb")" = "shopping-list_${version}_${arch}.deb" ] || fail "file name $(basename "$deb")"

# Control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = shopping-list ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Homepage)" ] || fail "no Homepage"
[ "$(field Section)" = utils ] || fail "Section: $(field Section)"
summary=$(field Description | sed -n 1p)
grep -q "shopping list" <<<"$summary" || fail "Description: $summary"
# Computed by dpkg-shlibdeps from the binary: Qt's widgets and print support and the C library.
depends=$(field Depends)
for lib in libqt6widgets6 libqt6printsupport6 libqt6core6 libc6 libstdc\\+\\+6; do
  grep -Eq "(^|, )$lib( |,|$)" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

# Contents: exactly these files, nothing outside /usr, nothing left from the build.
expected=(
  ./usr/bin/shopping-list
  ./usr/share/applications/shopping-list.desktop
  ./usr/share/mime/packages/shopping-list.xml
  "./usr/share/metainfo/$id.metainfo.xml"
  ./usr/share/icons/hicolor/scalable/apps/shopping-list.svg
  ./usr/share/man/man1/shopping-list.1.gz
  ./usr/share/doc/shopping-list/copyright
  ./usr/share/doc/shopping-list/changelog.gz
)
for size in 16 32 48 64 128 256; do
  expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/shopping-list.png")
done
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$work/files"
printf '%s\n' "${expected[@]}" | sort >"$work/expected"
diff -u "$work/expected" "$work/files" || fail "package contents differ from the list above"
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/ && $2 != "root/root" {print}' | grep . \
  && fail "files not owned by root"

# The unpacked tree: a stripped executable, the desktop entry's command and icon present,
# a manual page that renders without warnings, and metadata that hangs together.
dpkg-deb -x "$deb" "$work/root"
[ -x "$work/root/usr/bin/shopping-list" ] || fail "binary not executable"
if command -v readelf >/dev/null; then
  sections=$(readelf -S "$work/root/usr/bin/shopping-list")
  grep -q '\.debug_info' <<<"$sections" && fail "binary not stripped"
fi
exec_cmd=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$work/root/usr/share/applications/shopping-list.desktop")
[ -x "$work/root/usr/bin/$exec_cmd" ] || fail "Exec=$exec_cmd is not in /usr/bin"
icon=$(sed -n 's/^Icon=//p' "$work/root/usr/share/applications/shopping-list.desktop")
[ -f "$work/root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "Icon=$icon has no SVG"
if command -v groff >/dev/null; then
  for page in "$work"/root/usr/share/man/man1/*.gz; do
    warnings=$(zcat "$page" | LC_ALL=C.UTF-8 groff -Tutf8 -man -ww -z 2>&1) || true
    [ -z "$warnings" ] || fail "manual page warnings: $warnings"
  done
fi
grep -q "household use" "$work/root/usr/share/doc/shopping-list/copyright" || fail "licence text"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate-tree --no-net "$work/root" || fail "appstreamcli validate-tree"
fi
echo "OK: $(basename "$deb") (Depends: $depends)"
