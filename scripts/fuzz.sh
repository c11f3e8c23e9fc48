#!/usr/bin/env bash
# make fuzz: runs every fuzz target of tests/fuzz under libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer for FUZZ_SECONDS seconds each, or until FUZZ_RUNS inputs when that is
# given (FUZZ_TARGETS limits the list, JOBS targets run at once). Each starts from its seed corpus; what it learns stays in
# build-fuzz/corpus/<target>, and an input that finds a fault is written to build-fuzz/found/<target>/
# (copy it to tests/fuzz/found/<target>/ so the suite replays it for ever).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
runs="${FUZZ_RUNS:--1}"
jobs="${JOBS:-4}"
build="${FUZZ_BUILD_DIR:-build-fuzz}"
resources="${BUILD_DIR:-build}/content/resources"
targets="${FUZZ_TARGETS:-$(sed -n '/^set(fuzz_targets/,/)/p' tests/fuzz/CMakeLists.txt | tr -d '()' | sed 's/set\s*fuzz_targets//')}"

bash scripts/install-deps.sh --fuzz
[ -d "$resources" ] || { echo "fuzz: $resources is missing; run make build first (two targets play the real scene)"; exit 2; }
flags="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMMER_FUZZ=ON \
  -DGLIMMER_TEST_FOLDERS=fuzz -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_programs

# The targets write the input where the game would read it (the store's file, a bundle, the text
# tables): on a memory file system those files cost no disk round trips, and the code under test
# is the same.
if [ -z "${FUZZ_SCRATCH:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then FUZZ_SCRATCH=/dev/shm; fi
export TMPDIR="${FUZZ_SCRATCH:-${TMPDIR:-/tmp}}"

run_one() {
  local target="$1" seconds="$2" runs="$3" build="$4"
  local corpus="$build/corpus/$target" found="$build/found/$target" log="$build/logs/$target.log"
  mkdir -p "$corpus" "$found" "$build/logs"
  # Leaks are LeakSanitizer's to find in `make test-sanitized`; a fuzz run stops at the first one
  # otherwise, before it has searched.
  ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -runs="$runs" -print_final_stats=1 -timeout=20 -rss_limit_mb=2560 \
    -artifact_prefix="$found/" "$corpus" "tests/fuzz/corpus/$target" >"$log" 2>&1 || true
  local executed seconds_taken faults
  executed="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  seconds_taken="$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)"
  faults="$(find "$found" -type f | wc -l)"
  printf '%-18s %12s inputs in %6s s  %3s faults\n' "$target" "${executed:-?}" "${seconds_taken:-?}" "$faults"
}
export -f run_one
echo "fuzzing each target for $seconds s$([ "$runs" -ge 0 ] && echo " or $runs inputs"), $jobs at once"
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$runs" "$build" | tee "$build/summary.txt"
if awk '$7 > 0 {bad = 1} END {exit !bad}' "$build/summary.txt"; then
  echo "fuzz: faults found; the inputs are in $build/found/ and the logs in $build/logs/"
  exit 1
fi
