#!/usr/bin/env bash
# A bad command line gets one line naming the problem and exit status 2; nothing starts.
set -uo pipefail
game="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
# Each case: the arguments, then a word the message must contain.
while IFS='|' read -r args names; do
  # shellcheck disable=SC2086
  message="$("$game" --data-dir "$data/store" $args 2>&1 >/dev/null)"
  status=$?
  if [ "$status" -ne 2 ]; then echo "'$args' exited $status, not 2"; exit 1; fi
  if [ "$(wc -l <<<"$message")" -ne 1 ]; then echo "'$args' printed more than one line: $message"; exit 1; fi
  if ! grep -qF -- "$names" <<<"$message"; then echo "'$args' said '$message', which does not name $names"; exit 1; fi
  if [ -e "$data/store" ]; then echo "'$args' started the game anyway"; exit 1; fi
done <<'CASES'
--no-such-option|--no-such-option
--frames|--frames
--frames ten|ten
--frames -1|-1
--lang Klingon|Klingon
--data-dir|--data-dir
--device moon|moon
--device|--device
--settings /nonexistent/settings.json|/nonexistent/settings.json
--settings|--settings
--script /nonexistent/play.txt|/nonexistent/play.txt
--script|--script
--screenshot|--screenshot
CASES
echo "bad options refused"
