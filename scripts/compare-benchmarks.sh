#!/usr/bin/env bash
# Runs the same benchmarks of two builds side by side: the other build, then this one, in
# turn, a few rounds, and prints each benchmark's fastest CPU time on either side and their
# ratio. The development machine's speed drifts by as much as half within minutes, so two
# builds are compared only this way, never against a figure taken at another time.
#   compare-benchmarks.sh OTHER_BUILD THIS_BUILD PROGRAM FILTER [ROUNDS]
# For example, against a Release build of an earlier commit made in a worktree:
#   scripts/compare-benchmarks.sh ../old/build-bench build-bench bench_report 'BM_ShowReportPage/10000/' 3
set -euo pipefail
if [ $# -lt 4 ]; then
  echo "usage: $0 OTHER_BUILD THIS_BUILD PROGRAM FILTER [ROUNDS]" >&2
  exit 2
fi
other=$(cd "$1" && pwd)
this=$(cd "$2" && pwd)
program=$3
filter=$4
rounds=${5:-2}
# The benchmarks write their lists into a temporary folder of their own; run them from one too.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
results=$work/results
for _ in $(seq 1 "$rounds"); do
  for side in other this; do
    build=$other
    [ "$side" = this ] && build=$this
    (cd "$work" && "$build/bench/$program" --benchmark_filter="$filter" --benchmark_format=csv 2>/dev/null) |
      awk -F, -v side="$side" '/^"BM_/ { gsub(/"/, "", $1); print side, $1, $4, $5 }' >>"$results"
  done
done
# name, fastest CPU time on either side (in the benchmark's unit), ratio this / other
awk '
  { key = $2; unit[key] = $4; t = $3 + 0
    if (!(key SUBSEP $1 in best) || t < best[key, $1]) best[key, $1] = t
    if (!(key in seen)) { seen[key] = 1; order[++n] = key } }
  END {
    printf "%-60s %12s %12s %7s\n", "benchmark", "other", "this", "ratio"
    for (i = 1; i <= n; i++) {
      k = order[i]; o = best[k, "other"]; t = best[k, "this"]
      if (o == "" || t == "") { printf "%-60s %12s %12s %7s\n", k, o, t, "-"; continue }
      printf "%-60s %9.3f %-2s %9.3f %-2s %6.2f\n", k, o, unit[k], t, unit[k], (o > 0 ? t / o : 0)
    }
  }' "$results"
