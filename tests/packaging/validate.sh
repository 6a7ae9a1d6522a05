#!/usr/bin/env bash
# Runs a validator on a file and fails on any error or warning it reports. Exit code 77
# (skipped) when the validator is not installed.
#   validate.sh TOOL ARGS...
set -uo pipefail
command -v "$1" >/dev/null || { echo "skipped: $1 is missing"; exit 77; }
output=$("$@" 2>&1)
status=$?
echo "$output"
[ $status -eq 0 ] || exit $status
! grep -Eqi '(^|[: ])(error|warning)[: ]' <<<"$output"
