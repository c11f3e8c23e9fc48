#!/usr/bin/env bash
# Without a display the program says so in one line and runs headless instead of failing; with
# one (a virtual X server) it opens the window and ends when the player confirms quitting.
set -uo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

output="$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$game" --frames 3 --data-dir "$work/a" 2>"$work/err")"
status=$?
[ "$status" -eq 0 ] || { echo "without a display the program exited $status:"; cat "$work/err"; exit 1; }
[ "$(grep -c "no window can be opened" "$work/err")" -eq 1 ] || { echo "no one-line notice:"; cat "$work/err"; exit 1; }
grep -q "glimmerdown ran 3 frames" <<<"$output" || { echo "it did not run headless:"; echo "$output"; exit 1; }

if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing: the window half is skipped"
  exit 77
fi
cat > "$work/quit.txt" <<'SCRIPT'
tap @Canvas/welcomeScreen/box/okButton
key back
expect-active @Canvas/panelConfirmQuit true
tap @Canvas/panelConfirmQuit/dialog/yesButton
SCRIPT
# Under the sanitizers (make test-sanitized) the system libraries that SDL opens and closes again
# stay loaded, so that what they keep until exit is still theirs when the leak check looks.
launch=("$game")
[ -n "${GLIMMER_SANITIZER_PRELOAD:-}" ] && launch=(env LD_PRELOAD="$GLIMMER_SANITIZER_PRELOAD" "$game")
# The script ending does not end a windowed run; only the quit question's yes does.
timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" \
  "${launch[@]}" --data-dir "$work/b" --script "$work/quit.txt" --screenshot "$work/window.png" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || { echo "the windowed run exited $status:"; cat "$work/err"; exit 1; }
if grep -q "no window can be opened" "$work/err"; then echo "no window under Xvfb:"; cat "$work/err"; exit 1; fi
[ "$(od -An -tu1 -j16 -N8 "$work/window.png" | tr -s ' ')" = " 0 0 4 56 0 0 7 128" ] ||
  { echo "the window's screenshot is not 1080 x 1920"; exit 1; }
[ -f "$work/b/preferences.sqlite3" ] || { echo "the store was not flushed on quitting"; exit 1; }
# A start after a flushed first start is no first start: no welcome message.
printf 'expect-active @Canvas/welcomeScreen false\n' > "$work/check.txt"
"$game" --headless --data-dir "$work/b" --script "$work/check.txt" >/dev/null 2>&1 ||
  { echo "the first-run state did not survive quitting from the window"; exit 1; }
echo "a window where there is a display, headless where there is none"
