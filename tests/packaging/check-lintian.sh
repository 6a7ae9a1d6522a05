#!/usr/bin/env bash
# Debian's own checker on the package, at its strictest: no error, warning, information or
# pedantic note (the hardening notes among them). Exit code 77 (skipped) without lintian
# or the Debian packaging tools.
#   check-lintian.sh BUILD_DIR
set -euo pipefail
build=$1
command -v lintian >/dev/null || { echo "skipped: lintian is missing"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
deb=$("$(dirname "$0")/build-deb.sh" "$build" "$work/out") || status=$?
[ $status -eq 0 ] || exit $status

# Lintian warns on its own standard error when run as root; its verdicts are tag lines.
lintian --pedantic --display-info --tag-display-limit 0 \
  "$deb" >"$work/tags" 2>"$work/errors" || true
if grep -Ev 'running with root privileges' "$work/errors" | grep -q .; then
  cat "$work/errors"
  echo "FAIL: lintian did not run through"
  exit 1
fi
# Lintian's spelling check also reads the machine code of the binary, where a few bytes
# may spell a "misspelled" word by chance ("wTH)" in an instruction stream): such a tag is
# dropped when the word is in none of the program's texts (sources and translations).
src=$(cd "$(dirname "$0")/../.." && pwd)
: >"$work/kept"
while IFS= read -r line; do
  if [[ $line =~ ^I:\ [^\ ]+:\ spelling-error-in-binary\ ([^\ ]+)\  ]]; then
    word=${BASH_REMATCH[1]}
    if ! grep -rqwF -- "$word" "$src/core" "$src/gui" "$src/platform" "$src/app" "$src/translations"; then
      echo "ignored (not a text of the program): $line"
      continue
    fi
  fi
  printf '%s\n' "$line" >>"$work/kept"
done <"$work/tags"
if grep -E '^[EWIP]: ' "$work/kept"; then
  echo "FAIL: lintian tags on $(basename "$deb")"
  exit 1
fi
echo "OK: lintian --pedantic -I finds nothing in $(basename "$deb")"
