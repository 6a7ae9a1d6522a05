#!/usr/bin/env bash
# Runs every test of a build made with -DSLM_SANITIZE=ON (make sanitize). A finding of the
# address, leak or undefined-behaviour sanitizer stops the program with an error, so the
# test fails. A malloc the system cannot grant returns null, as it does without the
# sanitizer; a failing new ends the program under the sanitizer, so the cases that make new
# fail skip themselves there.
#   run-sanitized-tests.sh BUILD_DIR [JOBS]
set -euo pipefail
build=$1
jobs=${2:-2}
here=$(cd "$(dirname "$0")" && pwd)
export QT_QPA_PLATFORM=offscreen
# intercept_tls_get_addr=0: this sanitizer runtime misreads the dynamic thread-local blocks
# of libraries loaded later under this C library, and its leak check then dies reading them
# ("Tracer caught signal 11") instead of reporting. Without the interception those blocks
# are not scanned; static thread-local storage and every stack still are.
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1:detect_stack_use_after_return=1:strict_string_checks=1:check_initialization_order=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$here/lsan-suppressions.txt:print_suppressions=0
cd "$build"
ctest --output-on-failure -j "$jobs"
