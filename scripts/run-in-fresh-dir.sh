#!/usr/bin/env bash
# Runs a test program in an empty working directory, so that files the program reads
# from "." (the default list and the name files) never leak between tests, with an empty
# configuration folder beside it, so that the recent lists are the test's own and the
# user's are never touched.
set -eu
dir=$1; shift
rm -rf "$dir" "$dir.config"
mkdir -p "$dir" "$dir.config"
export XDG_CONFIG_HOME="$dir.config"
cd "$dir"
exec "$@"
