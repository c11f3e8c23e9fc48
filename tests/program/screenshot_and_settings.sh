#!/usr/bin/env bash
# --screenshot writes the last frame as a PNG of the device's size; the device and the data
# directory come from the settings file unless the command line names them.
set -uo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Width and height from the PNG header (the IHDR chunk follows the 8-byte signature).
png_size() {
  [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || { echo "not a PNG"; return; }
  local bytes
  bytes=($(od -An -tu1 -j16 -N8 "$1"))
  echo "$(((bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3])) x" \
       "$(((bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7]))"
}

run() {  # run EXPECTED-SIZE SHOT ARGS...
  local expected="$1" shot="$2"
  shift 2
  local output
  output="$("$game" --headless --frames 3 --screenshot "$shot" "$@" 2>&1)" || { echo "$* failed: $output"; exit 1; }
  [ -f "$shot" ] || { echo "$*: no screenshot at $shot"; exit 1; }
  local size
  size="$(png_size "$shot")"
  [ "$size" = "$expected" ] || { echo "$*: screenshot is $size, not $expected"; exit 1; }
  # A drawn menu is a picture of hundreds of kilobytes; an empty frame packs into a few.
  [ "$(stat -c %s "$shot")" -gt 100000 ] || { echo "$*: the screenshot looks empty"; exit 1; }
}

run "1080 x 2340" "$work/notch.png" --device notch --data-dir "$work/a"

printf '{"device": "tablet", "dataDirectory": "from-settings"}' > "$work/tablet.json"
run "1536 x 2048" "$work/tablet.png" --settings "$work/tablet.json"
# A relative data directory is found beside the settings file.
[ -f "$work/from-settings/preferences.sqlite3" ] || { echo "the settings' data directory was not used"; exit 1; }
# The command line wins over the settings file.
run "1080 x 2340" "$work/override.png" --settings "$work/tablet.json" --device notch --data-dir "$work/b"
[ -f "$work/b/preferences.sqlite3" ] || { echo "--data-dir did not win over the settings"; exit 1; }

# A screen of its own, with the screenshot in a folder that does not exist yet.
printf '{"device": {"width": 720, "height": 1280, "safeArea": [0, 40, 720, 1200]}}' > "$work/custom.json"
run "720 x 1280" "$work/new/folder/custom.png" --settings "$work/custom.json" --data-dir "$work/c"
echo "screenshots have the device's size; settings and command line combine"
