#!/usr/bin/env bash
# make fuzz: runs every fuzz target of tests/fuzz under libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer for FUZZ_SECONDS seconds each, or until FUZZ_RUNS inputs when that is
# given (FUZZ_TARGETS limits the list, JOBS targets run at once, FUZZ_WORKERS processes fuzz each
# target side by side and share FUZZ_RUNS between them). Each starts from its seed corpus; what it
# learns stays in build-fuzz/corpus/<target>, and an input that finds a fault is written to
# build-fuzz/found/<target>/ (copy it to tests/fuzz/found/<target>/ so the suite replays it for ever).
# The summary gives each target's inputs summed over its workers, and the wall-clock seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
runs="${FUZZ_RUNS:--1}"
jobs="${JOBS:-4}"
workers="${FUZZ_WORKERS:-1}"
build="${FUZZ_BUILD_DIR:-build-fuzz}"
resources="${BUILD_DIR:-build}/content/resources"
targets="${FUZZ_TARGETS:-$(sed -n '/^set(fuzz_targets/,/)/p' tests/fuzz/CMakeLists.txt | tr -d '()' | sed 's/set\s*fuzz_targets//')}"

bash scripts/install-deps.sh --fuzz
[ -d "$resources" ] || { echo "fuzz: $resources is missing; run make build first (two targets play the real scene)"; exit 2; }
# The fuzz build generates no content of its own: those two play on the normal build's.
export GLIMMER_FUZZ_RESOURCES="$(cd "$resources" && pwd)"
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMMER_FUZZ=ON \
  -DGLIMMER_TEST_FOLDERS=fuzz -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_programs
build="$(cd "$build" && pwd)"  # the workers run in folders of their own

# The targets write the input where the game would read it (the store's file, a bundle, the text
# tables): on a memory file system those files cost no disk round trips, and the code under test
# is the same.
if [ -z "${FUZZ_SCRATCH:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then FUZZ_SCRATCH=/dev/shm; fi
export TMPDIR="${FUZZ_SCRATCH:-${TMPDIR:-/tmp}}"

source scripts/fuzz_lib.sh
export -f run_one
echo "fuzzing each target for $seconds s$([ "$runs" -ge 0 ] && echo " or $runs inputs"), $jobs at once, $workers worker(s) each"
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$runs" "$build" "$workers" | tee "$build/summary.txt"
fuzz_summary_check "$build" || exit 1
