#!/usr/bin/env bash
# levelgen answers a bad command line with exit status 2, one line naming the fault and its usage;
# a package may be named as well as numbered.
set -uo pipefail
levelgen="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for arguments in "--package NAME" "--package 4" "--level 0" "--level" "--threads many" "--colour red"; do
  # shellcheck disable=SC2086
  "$levelgen" --levels "$work/levels" $arguments >/dev/null 2>"$work/err"
  status=$?
  [ "$status" -eq 2 ] || { echo "levelgen $arguments exited $status, not 2:"; cat "$work/err"; exit 1; }
  grep -q "^usage: levelgen" "$work/err" || { echo "levelgen $arguments gave no usage:"; cat "$work/err"; exit 1; }
  grep -q "^levelgen: " "$work/err" || { echo "levelgen $arguments did not name the fault:"; cat "$work/err"; exit 1; }
done

"$levelgen" --levels "$work/levels" --package qx_bexons --level 3 --threads 1 >/dev/null 2>"$work/err" ||
  { echo "a package by name was refused:"; cat "$work/err"; exit 1; }
[ -s "$work/levels/qx_bexons/3.png" ] || { echo "the named package's level was not written"; exit 1; }
echo "levelgen refuses bad options with its usage"
