#!/usr/bin/env bash
# A first start stores the first-run state; a second start reads it back instead of starting over.
set -euo pipefail
game="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

first="$("$game" --headless --frames 10 --data-dir "$data" --lang German 2>/dev/null)"
grep -q "coins:          50" <<<"$first" || { echo "first start did not grant 50 coins:"; echo "$first"; exit 1; }
grep -q "language:       German (6, de)" <<<"$first" || { echo "first start did not take German:"; echo "$first"; exit 1; }
# The welcome message holds game time from the first frame on, and the summary says so.
grep -q "game time:      frozen in 10 frames (1 to 10), still at the end" <<<"$first" ||
  { echo "the summary does not say that game time stood still:"; echo "$first"; exit 1; }
[ -f "$data/preferences.sqlite3" ] || { echo "no store written"; exit 1; }

# The second start is no first start: the device language no longer matters.
second="$("$game" --headless --frames 10 --data-dir "$data" --lang French 2>&1)"
grep -q "language:       German (6, de)" <<<"$second" || { echo "second start lost the language:"; echo "$second"; exit 1; }
grep -q "first run done: 1" <<<"$second" || { echo "second start lost FirstRun:"; echo "$second"; exit 1; }
echo "restart keeps the store"
