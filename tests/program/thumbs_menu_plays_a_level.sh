#!/usr/bin/env bash
# The thumbnail menu is reached from the level screen's top bar, and a level picked in it is played.
set -uo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

grid="Canvas/panelMenuThumbs/grid"
cat > "$work/thumbs.txt" <<SCRIPT
tap @Canvas/welcomeScreen/box/okButton
tap @Canvas/panelMain/playButton
wait 1.5s
expect-active @Canvas/panelGame true
tap @Canvas/panelGame/topBar/thumbsButton
wait 5f
expect-active @Canvas/panelMenuThumbs true
expect-active @Canvas/panelGame false
tap @$grid/slot3/button3
wait 1.5s
expect-active @Canvas/panelMenuThumbs false
expect-active @Canvas/panelGame true
expect-pref qx_dravensCurrentLevel 3
tap @difference/differencePosition/differenceScale/differencePicture/diffButton1
expect-pref qx_dravens2 1
# And back from the menu without a choice: the same level goes on.
tap @Canvas/panelGame/topBar/thumbsButton
wait 5f
key back
expect-active @Canvas/panelGame true
expect-pref qx_dravensCurrentLevel 3
SCRIPT
for device in phone tablet; do
  output="$("$game" --headless --data-dir "$work/data-$device" --device "$device" --script "$work/thumbs.txt" 2>&1)"
  status=$?
  [ "$status" -eq 0 ] || { echo "on the $device the thumbnail script exited $status:"; echo "$output"; exit 1; }
done
echo "the level screen opened the thumbnail menu, and level 3 was played from it"
