# What make fuzz (scripts/fuzz.sh) runs for each target, and how it judges the summary; sourced.

# run_one TARGET SECONDS RUNS BUILD WORKERS: one target's campaign; prints its summary line.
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
    executed="$(cat "$work"/fuzz-*.log 2>/dev/null | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{n += $1; seen = 1} END {if (seen) print n}')"
  else
    executed="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  fi
  # libFuzzer also keeps inputs that merely ran slowly (slow-unit-*, wall time, so a busy machine
  # makes them): kept for a look, they are no fault.
  faults="$(find "$found" -type f ! -name 'slow-unit-*' | wc -l)"
  printf '%-18s %12s inputs in %6s s  %3s faults  %2s workers\n' "$target" "${executed:-?}" "$((ended - started))" "$faults" "$workers"
}

# fuzz_summary_check BUILD: fails, saying why, when a target found faults or never ran (no count
# of inputs: its program is missing or stopped before fuzzing, which would look like a clean run).
fuzz_summary_check() {
  local build="$1" bad=0
  if awk '$7 > 0 {bad = 1} END {exit !bad}' "$build/summary.txt"; then
    echo "fuzz: faults found; the inputs are in $build/found/ and the logs in $build/logs/"
    bad=1
  fi
  local silent
  silent="$(awk '$2 == "?" {print $1}' "$build/summary.txt" | tr '\n' ' ')"
  if [ -n "$silent" ]; then
    echo "fuzz: no inputs counted for ${silent% } (the program is missing or stopped before fuzzing); see $build/logs/"
    bad=1
  fi
  return "$bad"
}
