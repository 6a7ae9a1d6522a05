#!/bin/sh
# Builds a fuzz target with clang and runs it briefly on its seed corpus, so the target
# keeps compiling and the seeds keep passing.
# Usage: run-fuzz-smoke.sh <source dir> <work dir> [seconds] [xml|listfile]
# Exits 77 (reported as skipped) when clang, its fuzzer runtime or (for the list reader)
# QtCore's compile flags or pugixml are not available.
set -eu
src=$1
work=$2
seconds=${3:-5}
target=${4:-xml}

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

case $target in
xml)
  $cxx $flags -I"$src" "$src/fuzz/fuzz_xml.cpp" "$src/core/xml/ZolXMLDoc.cpp" -o "$work/fuzz_xml"
  corpus="$src/fuzz/corpus"
  ;;
listfile)
  # The list writer needs QtCore; the rest of the reader is the standard library. pugixml
  # is the independent parser that checks the written file is well-formed.
  if ! qt=$(pkg-config --cflags --libs Qt6Core 2>/dev/null); then
    echo "QtCore's pkg-config file not found: fuzz smoke test skipped"
    exit 77
  fi
  if ! pugi=$(pkg-config --cflags --libs pugixml 2>/dev/null); then
    echo "pugixml's pkg-config file not found: fuzz smoke test skipped"
    exit 77
  fi
  # shellcheck disable=SC2086
  $cxx $flags -fPIC -I"$src" "$src/fuzz/fuzz_listfile.cpp" "$src/core/listformat/ListFile.cpp" \
    "$src/core/listformat/TextEncoding.cpp" "$src/core/xml/ZolXMLDoc.cpp" "$src/core/money/Money.cpp" "$src/core/money/MoneyLenient.cpp" \
    "$src/core/rows/ItemRow.cpp" "$src/core/rows/CellText.cpp" $qt $pugi \
    -o "$work/fuzz_listfile"
  corpus="$src/fuzz/corpus-listfile"
  ;;
*)
  echo "unknown fuzz target $target" >&2
  exit 2
  ;;
esac
# Both targets also start from the golden list file the unit tests read, so that the seeds
# hold one list exactly as the program writes it.
mkdir -p "$work/golden"
cp "$src/tests/data/golden.xml" "$work/golden/golden.xml"
# A failure must not exit with 77, libFuzzer's own default, which CTest takes for "skipped".
"$work/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
  -error_exitcode=1 -timeout_exitcode=1 \
  -dict="$src/fuzz/xml.dict" \
  "$work/new-units" "$corpus" "$work/golden"
