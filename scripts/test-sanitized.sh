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
# The content generators run under the sanitizers too, during the build.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
# The windowed tests (the game's scripts and the test programs marked OPENS_WINDOWS) keep the X11
# and GL libraries SDL loads and unloads in memory (see tests/program/window_and_no_display.sh);
# loaded before the sanitizer runtime, they need its link-order check off.
preload=()
for lib in libX11.so.6 libXext.so.6 libXcursor.so.1 libXi.so.6 libXrandr.so.2 libXss.so.1 libXfixes.so.3 \
           libGL.so.1 libGLX_mesa.so.0 libEGL.so.1 dri/swrast_dri.so; do
  [ -e "/usr/lib/x86_64-linux-gnu/$lib" ] && preload+=("/usr/lib/x86_64-linux-gnu/$lib")
done
GLIMMER_SANITIZER_PRELOAD="$(IFS=:; echo "${preload[*]}")"
export GLIMMER_SANITIZER_PRELOAD
[ -n "$GLIMMER_SANITIZER_PRELOAD" ] && ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0"
# Lean enough for two cores: the game's code at -O1 (the sanitizers' advice; it keeps every check)
# with line tables only, enough for the reports' file:line; the tests' own code unoptimized; no
# benchmarks; a faster linker where there is one.
optimize="-O1 -g1 -DNDEBUG"
link="-fsanitize=address,undefined"
if command -v ld.lld >/dev/null; then link="$link -fuse-ld=lld"; elif command -v ld.gold >/dev/null; then link="$link -fuse-ld=gold"; fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="$optimize" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$optimize" \
  -DGLIMMER_TEST_COMPILE_OPTIONS="-O0" -DGLIMMER_BENCHMARKS=OFF -DGLIMMER_SANITIZER_PRELOAD="$GLIMMER_SANITIZER_PRELOAD" \
  -DCMAKE_EXE_LINKER_FLAGS="$link" -DCMAKE_SHARED_LINKER_FLAGS="$link" "${extra[@]}" >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
