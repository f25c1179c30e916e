#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the user guide's pictures from the real windows, headless, on a
# synthetic image:
#   scripts/screenshots.sh           renders into docs/images (commit them after)
#   scripts/screenshots.sh --check   renders into a temporary folder and checks
#                                    that docs/images and the guide still match
# VARNEL_SCREENSHOTS may name a built renderer; otherwise build/ builds one.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=write
case "${1:-}" in
  "") ;;
  --check) mode=check ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

renderer=${VARNEL_SCREENSHOTS:-}
if [ -z "$renderer" ]; then
  scripts/deps.sh
  cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" >/dev/null
  cmake --build build -j"$(nproc)" --target varnel_screenshots
  renderer=build/bin/varnel_screenshots
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
QT_QPA_PLATFORM=offscreen "$renderer" "$out" >/dev/null

shopt -s nullglob
made=("$out"/*.png)
[ ${#made[@]} -gt 0 ] || { echo "the renderer made no pictures" >&2; exit 1; }

if [ "$mode" = write ]; then
  mkdir -p docs/images
  rm -f docs/images/*.png
  cp "${made[@]}" docs/images/
  echo "Wrote ${#made[@]} pictures to docs/images; commit them with the change that altered the windows."
  exit 0
fi

# Width and height from a PNG's IHDR chunk.
size_of() {
  local b
  read -r -a b <<<"$(od -An -tu1 -j16 -N8 "$1")"
  [ ${#b[@]} -eq 8 ] || { echo "$1 is not a PNG" >&2; return 1; }
  echo "$(( (b[0]<<24) + (b[1]<<16) + (b[2]<<8) + b[3] ))x$(( (b[4]<<24) + (b[5]<<16) + (b[6]<<8) + b[7] ))"
}

# Message boxes size themselves to their text (which holds a temporary
# path) and fonts; every other picture is a window of fixed size, so a
# different size means the window changed and the pictures are stale.
sized_by_text=" varnel-address.png file-failure.png "

failures=0
stale() { echo "STALE: $*" >&2; failures=$((failures + 1)); }

for picture in "${made[@]}"; do
  name=$(basename "$picture")
  committed=docs/images/$name
  if [ ! -f "$committed" ]; then stale "$name is made but not in docs/images"; continue; fi
  now=$(size_of "$picture")
  then_=$(size_of "$committed")
  if [[ "$sized_by_text" != *" $name "* ]] && [ "$now" != "$then_" ]; then
    stale "$name renders at $now but docs/images has $then_"
  fi
done
for committed in docs/images/*.png; do
  name=$(basename "$committed")
  [ -f "$out/$name" ] || stale "docs/images/$name is no longer made"
  grep -q "images/$name" docs/user-guide.md || stale "docs/images/$name is not shown in docs/user-guide.md"
done
while read -r shown; do
  [ -f "docs/$shown" ] || stale "docs/user-guide.md shows $shown, which does not exist"
done < <(grep -o 'images/[A-Za-z0-9_.-]*\.png' docs/user-guide.md | sort -u)

if [ "$failures" -gt 0 ]; then
  echo "Run scripts/screenshots.sh and commit docs/images (and fix the guide)." >&2
  exit 1
fi
echo "Guide pictures current: ${#made[@]} rendered, names and window sizes match docs/images."
