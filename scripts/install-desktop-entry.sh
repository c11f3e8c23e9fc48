#!/usr/bin/env bash
# Registers the game for its links (glimmerdown://playgame and the like) with the desktop of the
# user who runs it: a copy of packaging/glimmerdown.desktop whose Exec names this build's program.
#   scripts/install-desktop-entry.sh [path/to/glimmerdown]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
program="$(realpath "${1:-$here/build/glimmerdown}")"
[ -x "$program" ] || { echo "no program at $program: build first" >&2; exit 1; }
applications="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$applications"
# The Exec key quotes its program as the desktop entry format asks.
escaped="$(printf '%s' "$program" | sed 's/["`$\\]/\\&/g')"
sed "s|^Exec=glimmerdown |Exec=\"$escaped\" |" "$here/packaging/glimmerdown.desktop" > "$applications/glimmerdown.desktop"
if command -v update-desktop-database >/dev/null; then update-desktop-database "$applications" || true; fi
if command -v xdg-mime >/dev/null; then xdg-mime default glimmerdown.desktop x-scheme-handler/glimmerdown; fi
echo "registered $applications/glimmerdown.desktop for glimmerdown:// links"
