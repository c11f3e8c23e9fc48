#!/usr/bin/env bash
# A bad command line gets one line naming the problem and exit status 2; nothing starts.
set -uo pipefail
game="$1"
for args in "--no-such-option" "--frames" "--frames ten" "--lang Klingon" "--data-dir"; do
  # shellcheck disable=SC2086
  message="$("$game" $args 2>&1 >/dev/null)"
  status=$?
  if [ "$status" -ne 2 ]; then echo "'$args' exited $status, not 2"; exit 1; fi
  if [ "$(wc -l <<<"$message")" -ne 1 ]; then echo "'$args' printed more than one line: $message"; exit 1; fi
done
echo "bad options refused"
