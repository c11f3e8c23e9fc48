#!/usr/bin/env bash
# A script plays the first level the way a person would: it closes the welcome message, taps Play,
# finds difference 1 through its tap target and difference 2 where the level description puts
# it, taps beside every difference once, and a second start on the same data finds it all again.
set -uo pipefail
game="$1"
resources="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
data="$work/data"

# Level 1's five rectangles (x;y from the top of the 480 x 800 double picture; w; h), from the
# description the build generated. Lines end in carriage returns.
rects="$(awk 'BEGIN { RS = "\r"; FS = ";" } $1 == "1" { print $3, $4, $5, $6 }' "$resources/qx_dravens_cordinates.txt")"
[ "$(wc -l <<<"$rects")" -eq 5 ] || { echo "level 1 has no five differences:"; echo "$rects"; exit 1; }

# A place in the 480 x 350 picture as fractions of it from its top-left corner (picture rows start
# at row 25 of the double picture).
fractions() { awk -v x="$1" -v y="$2" 'BEGIN { printf "%.4f %.4f", x / 480, (y - 25) / 350 }'; }
read -r x y w h <<<"$(sed -n 2p <<<"$rects")"
second="$(fractions $((x + w / 2)) $((y + h / 2)))"
# The first point of a coarse grid that is well away from all five rectangles.
beside="$(awk 'NR <= 5 { x[NR] = $1; y[NR] = $2; w[NR] = $3; h[NR] = $4 }
  END {
    for (row = 45; row <= 355; row += 10) for (col = 20; col <= 460; col += 10) {
      free = 1
      for (k = 1; k <= 5; k++)
        if (col > x[k] - 30 && col < x[k] + w[k] + 30 && row > y[k] - 30 && row < y[k] + h[k] + 30) free = 0
      if (free) { printf "%.4f %.4f", col / 480, (row - 25) / 350; exit }
    }
  }' <<<"$rects")"
[ -n "$beside" ] || { echo "no free place on level 1's picture"; exit 1; }

picture="difference/differencePosition/differenceScale/differencePicture"
original="original/originalPosition/originalScale/originalPicture"
cat > "$work/play.txt" <<SCRIPT
# A first start shows the welcome message over the main menu.
wait 5f
tap @Canvas/welcomeScreen/box/okButton
tap @Canvas/panelMain/playButton
wait 1.5s
expect-active @Canvas/panelGame true
expect-active @Canvas/panelMain false
expect-pref qx_dravensCurrentLevel 1
tap @$picture/diffButton1
expect-pref qx_dravens0 1
tap @$original $second    # difference 2, on the original picture
expect-pref qx_dravens0 3
expect-pref ErrorCountqx_dravens1 0
tap @$picture $beside
expect-pref ErrorCountqx_dravens1 1
expect-pref qx_dravens0 3
screenshot $work/level.png
SCRIPT
output="$("$game" --headless --data-dir "$data" --device notch --script "$work/play.txt" 2>&1)"
status=$?
[ "$status" -eq 0 ] || { echo "the level script exited $status:"; echo "$output"; exit 1; }
[ -s "$work/level.png" ] || { echo "the script's screenshot was not written"; exit 1; }

# An expectation that does not hold ends the run with status 3 and one line naming it.
printf 'wait 2f\nexpect-pref qx_dravens0 7\nwait 5f\n' > "$work/wrong.txt"
"$game" --headless --data-dir "$data" --device notch --script "$work/wrong.txt" >/dev/null 2>"$work/wrong.err"
status=$?
[ "$status" -eq 3 ] || { echo "a failed expectation exited $status, not 3"; cat "$work/wrong.err"; exit 1; }
message="$(grep -v '^\[glimmerdown' "$work/wrong.err")"
if [ "$(wc -l <<<"$message")" -ne 1 ] ||
   ! grep -q "wrong.txt line 2: expect-pref qx_dravens0: the store holds 3, expected 7" <<<"$message"; then
  echo "a failed expectation was not reported in one line:"; echo "$message"; exit 1
fi

# A second start on the same data: the progress is there, and the level shows it.
cat > "$work/again.txt" <<SCRIPT
expect-pref qx_dravens0 3
expect-pref ErrorCountqx_dravens1 1
expect-pref qx_dravensCurrentLevel 1
expect-active @Canvas/welcomeScreen false
tap @Canvas/panelMain/playButton
wait 1.5s
expect-active @Canvas/panelGame true
expect-active @$picture/diffButton1 false
expect-active @$picture/diffButton2 false
expect-active @$picture/diffButton3 true
expect-active @$picture/circle1 true
quit
expect-pref qx_dravens0 99
SCRIPT
output="$("$game" --headless --data-dir "$data" --device notch --script "$work/again.txt" 2>&1)"
status=$?
[ "$status" -eq 0 ] || { echo "the second start exited $status:"; echo "$output"; exit 1; }
echo "a script played level 1 and the progress survived a restart"
