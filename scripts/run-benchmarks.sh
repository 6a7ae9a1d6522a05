#!/usr/bin/env bash
# Runs every benchmark program of a Release build, one after the other.
set -euo pipefail
build=${1:-build-bench}
shopt -s nullglob
found=0
for exe in "$build"/bench/bench_*; do
  [ -f "$exe" ] && [ -x "$exe" ] || continue
  found=1
  echo "== $(basename "$exe")"
  QT_QPA_PLATFORM=offscreen "$exe" --benchmark_counters_tabular=true
done
[ "$found" = 1 ] || { echo "no benchmark programs in $build/bench"; exit 1; }
