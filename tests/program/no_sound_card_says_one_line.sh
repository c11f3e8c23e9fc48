#!/usr/bin/env bash
# Without a sound card the game says so in one line of its own; the ALSA library's own error
# lines stay out of the player's terminal. A card that does not exist stands for a machine
# without one. Skipped (77) where SDL has no ALSA driver.
set -uo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa AUDIODEV=glimmer-no-such-card \
  "$game" --data-dir "$work/data" --frames 3 >/dev/null 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || { echo "the run exited $status:"; cat "$work/err"; exit 1; }
grep -q "no sound output (ALSA" "$work/err" || { echo "no ALSA here:"; cat "$work/err"; exit 77; }
if grep -q "^ALSA lib" "$work/err"; then
  echo "ALSA's own lines reached stderr:"; cat "$work/err"; exit 1
fi
[ "$(grep -c "no sound output" "$work/err")" -eq 1 ] || { echo "not one line:"; cat "$work/err"; exit 1; }
echo "without a sound card the game says so in one line"
