#!/bin/sh
# Builds the XML fuzz target with clang and runs it briefly on the seed corpus, so the
# target keeps compiling and the seeds keep passing.
# Usage: run-fuzz-smoke.sh <source dir> <work dir> [seconds]
# Exits 77 (reported as skipped) when clang or its fuzzer runtime is not installed.
set -eu
src=$1
work=$2
seconds=${3:-5}

cxx=""
for candidate in clang++ clang++-14; do
  if command -v "$candidate" >/dev/null 2>&1; then
    cxx=$candidate
    break
  fi
done
if [ -z "$cxx" ]; then
  echo "clang++ not found: fuzz smoke test skipped"
  exit 77
fi

mkdir -p "$work/new-units"
flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined"

# A trivial target first: if even that does not link, the fuzzer runtime is missing.
probe="$work/probe.cpp"
printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
  'extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }' >"$probe"
if ! $cxx $flags "$probe" -o "$work/probe" 2>"$work/probe.log"; then
  echo "clang's fuzzer runtime is not usable: fuzz smoke test skipped"
  cat "$work/probe.log"
  exit 77
fi

$cxx $flags -I"$src" "$src/fuzz/fuzz_xml.cpp" "$src/xml/ZolXMLDoc.cpp" -o "$work/fuzz_xml"
"$work/fuzz_xml" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -dict="$src/fuzz/xml.dict" \
  "$work/new-units" "$src/fuzz/corpus"
