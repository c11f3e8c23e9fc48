#!/usr/bin/env bash
# A store file that is not a database: the game starts with defaults and keeps the damaged file.
set -euo pipefail
game="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

head -c 4096 /dev/urandom > "$data/preferences.sqlite3"
output="$("$game" --headless --frames 5 --data-dir "$data" 2>&1)"
grep -q "coins:          50" <<<"$output" || { echo "did not start with defaults:"; echo "$output"; exit 1; }
ls "$data"/preferences.sqlite3.corrupt-* >/dev/null 2>&1 || { echo "damaged store was not kept:"; ls -la "$data"; exit 1; }
echo "damaged store moved aside"
