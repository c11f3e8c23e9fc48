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

run_one() {
  local target="$1" seconds="$2" runs="$3" build="$4" workers="$5"
  local corpus="$build/corpus/$target" found="$build/found/$target" log="$build/logs/$target.log"
  local work="$build/logs/$target.workers" seeds="$PWD/tests/fuzz/corpus"
  mkdir -p "$corpus" "$found" "$build/logs"
  rm -rf "$work"
  mkdir -p "$work"
  local program=("$build/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 -detect_leaks=0 -timeout=20
                 -rss_limit_mb=2560 -artifact_prefix="$found/")
  if [ "$workers" -gt 1 ]; then
    # libFuzzer's own jobs: each worker is a process of its own with its own log in $work, and
    # they share what they learn through the corpus folder. The inputs are split between them.
    local share=-1
    [ "$runs" -ge 0 ] && share=$(( (runs + workers - 1) / workers ))
    program+=(-runs="$share" -jobs="$workers" -workers="$workers")
  else
    program+=(-runs="$runs")
  fi
  local started ended
  started="$(date +%s)"
  # Leaks are LeakSanitizer's to find in `make test-sanitized`; a fuzz run stops at the first one
  # otherwise, before it has searched. Short allocation stacks save a tenth of the time spent in
  # SQLite's many small allocations; a fault's own stack stays whole, and its input replays in full.
  (cd "$work" && ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1:malloc_context_size=4 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "${program[@]}" "$corpus" "$seeds/$target") >"$log" 2>&1 || true
  ended="$(date +%s)"
  local executed faults
  # One final count per process: the single run's log, or each worker's.
  if [ "$workers" -gt 1 ]; then
    executed="$(cat "$work"/fuzz-*.log 2>/dev/null | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{n += $1} END {print n + 0}')"
  else
    executed="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  fi
  # libFuzzer also keeps inputs that merely ran slowly (slow-unit-*, wall time, so a busy machine
  # makes them): kept for a look, they are no fault.
  faults="$(find "$found" -type f ! -name 'slow-unit-*' | wc -l)"
  printf '%-18s %12s inputs in %6s s  %3s faults  %2s workers\n' "$target" "${executed:-?}" "$((ended - started))" "$faults" "$workers"
}
export -f run_one
echo "fuzzing each target for $seconds s$([ "$runs" -ge 0 ] && echo " or $runs inputs"), $jobs at once, $workers worker(s) each"
printf '%s\n' $targets | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds" "$runs" "$build" "$workers" | tee "$build/summary.txt"
if awk '$7 > 0 {bad = 1} END {exit !bad}' "$build/summary.txt"; then
  echo "fuzz: faults found; the inputs are in $build/found/ and the logs in $build/logs/"
  exit 1
fi
