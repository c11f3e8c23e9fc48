#!/usr/bin/env bash
# The device changes while a level is played: the portrait phone becomes the tablet, then its
# window is made taller. After each change a tap where the level description puts a difference,
# on the picture as it is drawn now, still finds it, and the frame has the new screen's size. The
# same script runs headless and, where xvfb-run exists, in a real window.
set -uo pipefail
game="$1"
resources="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

rects="$(awk 'BEGIN { RS = "\r"; FS = ";" } $1 == "1" { print $3, $4, $5, $6 }' "$resources/qx_dravens_cordinates.txt")"
[ "$(wc -l <<<"$rects")" -eq 5 ] || { echo "level 1 has no five differences:"; echo "$rects"; exit 1; }
# Difference N's centre as fractions of the 480 x 350 picture from its top-left corner.
centre() {
  read -r x y w h <<<"$(sed -n "$1p" <<<"$rects")"
  awk -v x="$x" -v y="$y" -v w="$w" -v h="$h" 'BEGIN { printf "%.4f %.4f", (x + w / 2) / 480, (y + h / 2 - 25) / 350 }'
}
picture="difference/differencePosition/differenceScale/differencePicture"
original="original/originalPosition/originalScale/originalPicture"
cat > "$work/play.txt" <<SCRIPT
tap @Canvas/welcomeScreen/box/okButton
tap @Canvas/panelMain/playButton
wait 1.5s
tap @$picture $(centre 1)
expect-pref qx_dravens0 1
screenshot $work/phone.png
device tablet
tap @$original $(centre 2)
expect-pref qx_dravens0 3
screenshot $work/tablet.png
window 500 1000
tap @$picture $(centre 3)
expect-pref qx_dravens0 7
expect-pref ErrorCountqx_dravens1 0
screenshot $work/tall.png
SCRIPT
# Width and height of a PNG, from its header.
size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }'; }
check() {
  [ "$(size "$work/phone.png")" = "1080 1920" ] || { echo "$1: the phone's frame is $(size "$work/phone.png")"; exit 1; }
  [ "$(size "$work/tablet.png")" = "1536 2048" ] || { echo "$1: the tablet's frame is $(size "$work/tablet.png")"; exit 1; }
  [ "$(size "$work/tall.png")" = "1536 3072" ] || { echo "$1: the taller window's frame is $(size "$work/tall.png")"; exit 1; }
}

output="$("$game" --headless --data-dir "$work/a" --device phone --script "$work/play.txt" 2>&1)"
status=$?
[ "$status" -eq 0 ] || { echo "headless, the script exited $status:"; echo "$output"; exit 1; }
check headless

if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing: the window half is skipped"
  exit 77
fi
rm -f "$work"/*.png
printf 'quit\n' >> "$work/play.txt"
launch=("$game")
[ -n "${GLIMMER_SANITIZER_PRELOAD:-}" ] && launch=(env LD_PRELOAD="$GLIMMER_SANITIZER_PRELOAD" "$game")
timeout 90 xvfb-run -a -s "-screen 0 1600x1200x24" \
  "${launch[@]}" --data-dir "$work/b" --device phone --script "$work/play.txt" >"$work/out" 2>"$work/err"
status=$?
[ "$status" -eq 0 ] || { echo "in a window, the script exited $status:"; cat "$work/err"; exit 1; }
if grep -q "no window can be opened" "$work/err"; then echo "no window under Xvfb:"; cat "$work/err"; exit 1; fi
check window
echo "taps found the differences on the phone, the tablet and a taller window, headless and in a window"
