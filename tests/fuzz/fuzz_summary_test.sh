#!/usr/bin/env bash
# make fuzz's judgement of its own run, on stand-in fuzz programs: a target whose program is
# missing, or stops before it fuzzes, must fail the run like a fault, not pass it as clean.
# Usage: fuzz_summary_test.sh REPOSITORY
set -euo pipefail
cd "$1"
source scripts/fuzz_lib.sh
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
programs="$scratch/build/tests/fuzz"
mkdir -p "$programs"
# Fuzzes and ends as libFuzzer does, with its final count: in its own log, or with -jobs in each
# worker's log (fuzz-N.log in the folder it runs in).
cat >"$programs/fuzz_good" <<'PROGRAM'
#!/bin/sh
case "$*" in
  *-jobs=*) for n in 0 1; do echo "stat::number_of_executed_units: 250" >"fuzz-$n.log"; done ;;
  *) echo "stat::number_of_executed_units: 500" ;;
esac
PROGRAM
# Ends before fuzzing: a library that cannot be loaded, a flag it refuses.
printf '#!/bin/sh\necho "error while loading shared libraries" >&2\nexit 127\n' >"$programs/fuzz_broken"
chmod +x "$programs/fuzz_good" "$programs/fuzz_broken"

failures=0
judge() {  # judge WHAT EXPECTED(pass|fail) TARGET... (with $workers workers each)
  local what="$1" expected="$2" got=pass
  shift 2
  : >"$scratch/build/summary.txt"
  for target in "$@"; do
    # As make fuzz runs it: in a shell of its own, without this one's options.
    bash -c 'source scripts/fuzz_lib.sh; run_one "$@"' _ "$target" 1 -1 "$scratch/build" "$workers" >>"$scratch/build/summary.txt"
  done
  fuzz_summary_check "$scratch/build" >"$scratch/said.txt" || got=fail
  if [ "$got" != "$expected" ]; then
    echo "FAILED: $what: the run was judged '$got', expected '$expected'"
    cat "$scratch/build/summary.txt" "$scratch/said.txt"
    failures=$((failures + 1))
  fi
}
for workers in 1 2; do
  judge "a target that fuzzed, $workers worker(s)" pass good
  judge "a target whose program is missing, $workers worker(s)" fail good missing
  judge "a target whose program stopped before fuzzing, $workers worker(s)" fail broken
done
workers=1
# A fault's input in the target's folder fails the run; one that merely ran slowly does not.
mkdir -p "$scratch/build/found/good"
touch "$scratch/build/found/good/slow-unit-1"
judge "a slow input only" pass good
touch "$scratch/build/found/good/crash-1"
judge "a crash" fail good
exit "$failures"
