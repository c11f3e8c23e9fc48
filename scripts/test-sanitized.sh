#!/usr/bin/env bash
# make test-sanitized: the whole suite built and run under AddressSanitizer, UndefinedBehavior-
# Sanitizer (halting on the first report) and LeakSanitizer, in a build directory of its own.
# Leak reports are suppressed only for leaks inside the system libraries named in
# tests/sanitizer/lsan.supp.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${SANITIZED_BUILD_DIR:-build-sanitized}"
jobs="${JOBS:-$(nproc)}"
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
extra=()
[ "${CI:-}" = "true" ] && extra+=(-DGLIMMER_WARNINGS_AS_ERRORS=ON)
cmake -S . -B "$build" -G Ninja -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" "${extra[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
