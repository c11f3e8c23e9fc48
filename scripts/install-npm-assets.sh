#!/usr/bin/env bash
# Installs the font files that only the npm registry offers into .cache/npm-fonts/.
# Quick when done: the lock file's hash is stamped, and an unchanged lock with its files present
# skips npm entirely. npm keeps its tarballs in .cache/npm-cache/, so a reinstall works offline.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
source_dir="$root/scripts/npm/fonts"
target_dir="$root/.cache/npm-fonts"
cache_dir="$root/.cache/npm-cache"
stamp="$target_dir/.lock-sha256"

lock_hash="$(cat "$source_dir/package.json" "$source_dir/package-lock.json" | sha256sum | cut -d' ' -f1)"

# Each file the build copies must be there, not only the stamp.
required=(
  node_modules/@expo-google-fonts/m-plus-1p/400Regular/MPLUS1p_400Regular.ttf
  node_modules/@expo-google-fonts/hind/400Regular/Hind_400Regular.ttf
  node_modules/@expo-google-fonts/zcool-kuaile/400Regular/ZCOOLKuaiLe_400Regular.ttf
  node_modules/@expo-google-fonts/sunflower/500Medium/Sunflower_500Medium.ttf
)

complete=true
for file in "${required[@]}"; do
  [ -f "$target_dir/$file" ] || complete=false
done
if $complete && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$lock_hash" ]; then
  # A lock file touched but unchanged: renew the stamp so the build's rule for it is satisfied.
  if [ "$stamp" -ot "$source_dir/package-lock.json" ] || [ "$stamp" -ot "$source_dir/package.json" ]; then
    touch "$stamp"
  fi
  exit 0
fi

if ! command -v npm >/dev/null 2>&1; then
  echo "install-npm-assets: npm is missing (it comes with the nodejs package)" >&2
  exit 1
fi

echo "Installing npm font packages into $target_dir"
mkdir -p "$target_dir" "$cache_dir"
cp "$source_dir/package.json" "$source_dir/package-lock.json" "$target_dir/"
(cd "$target_dir" && npm ci --prefer-offline --cache "$cache_dir" --ignore-scripts --no-audit --no-fund --loglevel=error)

for file in "${required[@]}"; do
  if [ ! -f "$target_dir/$file" ]; then
    echo "install-npm-assets: $file is missing after npm ci" >&2
    exit 1
  fi
done
echo "$lock_hash" > "$stamp"
