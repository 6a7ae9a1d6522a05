#!/usr/bin/env bash
# Runs a test program in an empty working directory, so that files the program reads
# from "." (the default list and the name files) never leak between tests, with an empty
# configuration folder beside it, so that the recent lists are the test's own and the
# user's are never touched, and an empty state folder, for the test's own recovery files.
# A Windows program under Wine finds that folder as %LOCALAPPDATA%, in its Windows form
# (run-windows-tests.sh makes Wine take it from here).
set -eu
dir=$1; shift
rm -rf "$dir" "$dir.config" "$dir.state"
mkdir -p "$dir" "$dir.config" "$dir.state"
export XDG_CONFIG_HOME="$dir.config"
export XDG_STATE_HOME="$dir.state"
state=$(cd "$dir.state" && pwd)
export LOCALAPPDATA="Z:${state//\//\\}"
cd "$dir"
exec "$@"
