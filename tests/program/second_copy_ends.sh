#!/usr/bin/env bash
# Two copies on one data directory: the second says so and ends at once, touching nothing, or hands
# its link to the first; once the first has ended (even killed) the directory is free again.
set -euo pipefail
game="$1"
data="$(mktemp -d)"
first=""
trap '[ -n "$first" ] && kill -9 "$first" 2>/dev/null; rm -rf "$data"' EXIT

"$game" --headless --frames 100000 --data-dir "$data" >/dev/null 2>&1 &
first=$!
for _ in $(seq 200); do [ -S "$data/links.sock" ] && break; sleep 0.05; done
sleep 0.2
set +e
output="$("$game" --headless --frames 5 --data-dir "$data" 2>&1)"
status=$?
set -e
[ "$status" -eq 4 ] || { echo "second copy ended with $status, not 4:"; echo "$output"; exit 1; }
grep -q "another copy of the game is running on $data" <<<"$output" || { echo "no clear line:"; echo "$output"; exit 1; }
grep -q "glimmerdown ran" <<<"$output" && { echo "the second copy played:"; echo "$output"; exit 1; }

# With a link to open, the second copy hands it to the first one and ends well.
output="$("$game" --headless --frames 5 --data-dir "$data" --open https://glimmerdown.example/playgame 2>&1)" ||
  { echo "handing a link over failed:"; echo "$output"; exit 1; }
grep -q "the link was handed to the game already running" <<<"$output" || { echo "no hand-over:"; echo "$output"; exit 1; }

kill -9 "$first"; wait "$first" 2>/dev/null || true; first=""
output="$("$game" --headless --frames 5 --data-dir "$data" 2>&1)" || { echo "after the first was killed:"; echo "$output"; exit 1; }
grep -q "glimmerdown ran 5 frames" <<<"$output" || { echo "$output"; exit 1; }
echo "second copy refused, directory free after a kill"
