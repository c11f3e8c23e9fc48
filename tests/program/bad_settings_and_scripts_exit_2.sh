#!/usr/bin/env bash
# A settings file or a script that is wrong anywhere is refused before the game starts: one line
# naming the file and the problem (for a script, its line), exit status 2, no store written.
set -uo pipefail
game="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

refuse() {  # refuse DESCRIPTION FILE-NAME EXPECTED-TEXT ARGS...
  local what="$1" file="$2" expected="$3"
  shift 3
  local message status
  message="$("$game" --headless --frames 1 --data-dir "$work/store" "$@" 2>&1 >/dev/null)"
  status=$?
  if [ "$status" -ne 2 ]; then echo "$what: exited $status, not 2: $message"; exit 1; fi
  if [ "$(wc -l <<<"$message")" -ne 1 ]; then echo "$what: more than one line: $message"; exit 1; fi
  if ! grep -qF -- "$expected" <<<"$message" || ! grep -qF -- "$file" <<<"$message"; then
    echo "$what: '$message' does not say '$expected' about $file"; exit 1
  fi
  if [ -e "$work/store" ]; then echo "$what: the game started anyway"; exit 1; fi
}

# Settings: the file's content, then what the message must say.
while IFS='|' read -r content expected; do
  printf '%s' "$content" > "$work/settings.json"
  refuse "settings $content" settings.json "$expected" --settings "$work/settings.json"
done <<'CASES'
{"device": "phone"|parse error
[1, 2]|must be a JSON object
{"deviceName": "phone"}|unknown setting "deviceName"
{"device": "watch"}|unknown device "watch"
{"device": {"width": 0, "height": 100}}|"device.width"
{"device": {"width": 1080, "height": 1920, "safeArea": [0, 0, 1080, 2000]}}|"device.safeArea"
{"adUnitId": 42}|"adUnitId" must be a string
{"leaderboardId": ""}|"leaderboardId" must not be empty
{"achievementIds": ["a", "b"]}|"achievementIds" must be a list of 10 strings
{"packageServerBaseAddress": "http://127.0.0.1:8765"}|must end in "/"
{"packageServerBaseAddress": "ftp://example/"}|is not an http or https address
{"deepLinkBaseAddress": "https://glimmerdown.example/"}|must not end in "/"
{"storeWebAddress": "https://glimmerdown.example/apps"}|"storeWebAddress"
{"dataDirectory": 7}|"dataDirectory" must be a string
{"dataDirectory": "/tmp/a\u0000b"}|"dataDirectory" contains a control character
{"moreGamesAddress": "https://a\u0007.example/games"}|contains a control character
{"packageServerBaseAddress": "http://../"}|has a host with an empty name part
{"packageServerBaseAddress": "http://host:99999/"}|has a port outside 1 to 65535
{"adUnitId": "a", "leaderboardId": "b", "adUnitId": "c"}|the setting "adUnitId" is given twice
CASES
{ printf '{"adUnitId": "a"'; head -c 2000000 /dev/zero | tr '\0' ' '; printf '}'; } > "$work/settings.json"
refuse "a settings file of 2 MB" settings.json "larger than 1048576 bytes" --settings "$work/settings.json"

# Scripts: the script, then what the message must say. Every script is wrong on its last line
# only, so a parser that ran the lines before it would start the game.
while IFS='|' read -r content expected; do
  printf '%b' "$content" > "$work/play.txt"
  refuse "script $content" "play.txt $expected" "$expected" --script "$work/play.txt"
done <<'CASES'
wait 2f\nfly away|line 2: unknown command "fly"
# comment\n\nwait 3x|line 3: wait needs frames like 30f or seconds like 1.5s
wait -1s|line 1: wait needs
tap 10|line 1: tap takes 2 arguments
tap 5000 10|line 1: 5000 10 lies outside the 1080 x 1920 screen
tap ten 10|line 1: "ten 10" is not a screen point
tap @Canvas/panelMain/playButton 2 0.5|line 1: tap @path U V needs fractions from 0 to 1
key menu|line 1: unknown key "menu"
down 0 10 10\ndown 0 20 20|line 2: finger 0 is already down
move 3 10 10|line 1: finger 3 is not down
up 1|line 1: finger 1 is not down
expect-active @Canvas/panelGame yes|line 1: expect-active needs true or false
expect-active Canvas/panelGame true|line 1: "Canvas/panelGame" is not an object path
expect-pref Coins|line 1: expect-pref takes 2 arguments
quit now|line 1: quit takes 0 arguments
wait-for Canvas/panelGame|line 1: "Canvas/panelGame" is not an object path
wait-for @Canvas/panelGame 0s|line 1: wait-for needs a time limit like 10s
tap 1080 100|line 1: 1080 100 lies outside the 1080 x 1920 screen
down 0 10 1920|line 1: 10 1920 lies outside the 1080 x 1920 screen
screenshot /dev/null/shot.png|line 1: screenshot /dev/null/shot.png cannot be written
device watch|line 1: unknown device "watch" (phone, notch, tablet, phone2160)
window 0 900|line 1: window needs a width and a height from 1 to 16384
device tablet\ntap 1536 10|line 2: 1536 10 lies outside the 1536 x 2048 screen
window 500 1000\ntap 10 2160|line 2: 10 2160 lies outside the 1080 x 2160 screen
CASES
yes 'wait 1f' | head -c 3000000 > "$work/play.txt"
refuse "a script of 3 MB" play.txt "larger than 2097152 bytes" --script "$work/play.txt"
printf 'wait 1f\n' > "$work/play.txt"
refuse "a screenshot that cannot be written" /dev/null/shot.png "cannot be written" --script "$work/play.txt" --screenshot /dev/null/shot.png
echo "bad settings and scripts refused"
