#!/usr/bin/env bash
# Runs a test program in an empty working directory, so that files the program reads
# from "." (the default list and the name files) never leak between tests.
set -eu
dir=$1; shift
rm -rf "$dir"
mkdir -p "$dir"
cd "$dir"
exec "$@"
