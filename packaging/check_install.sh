#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs a built tree into a temporary prefix and checks what lands there:
# the four programs, four valid desktop entries, the icons at every size,
# the guide, and nothing else.   check_install.sh <build folder>
set -euo pipefail
build=${1:?usage: check_install.sh <build folder>}
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

png_size() {
  local b
  read -r -a b <<<"$(od -An -tu1 -j16 -N8 "$1")"
  echo "$(( (b[0]<<24) + (b[1]<<16) + (b[2]<<8) + b[3] ))x$(( (b[4]<<24) + (b[5]<<16) + (b[6]<<8) + b[7] ))"
}

expected=()
for program in Varnel Varnel_Char Varnel_Text Quillop; do
  id=org.example.varnel.$program
  bin=$prefix/bin/$program
  entry=$prefix/share/applications/$id.desktop
  expected+=("bin/$program" "share/applications/$id.desktop")
  [ -x "$bin" ] || fail "$bin is missing or not executable"
  if [ -f "$entry" ]; then
    # Warnings count as failures too: the output must be empty.
    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects $id.desktop"
    [ -z "$report" ] || fail "desktop-file-validate on $id.desktop: $report"
    grep -qx "Exec=$program" "$entry" || fail "$id.desktop does not start $program"
    grep -qx "Icon=$id" "$entry" || fail "$id.desktop does not name the icon $id"
  else
    fail "$entry is missing"
  fi
  for side in 48 128 256; do
    icon=share/icons/hicolor/${side}x${side}/apps/$id.png
    expected+=("$icon")
    if [ -s "$prefix/$icon" ]; then
      [ "$(png_size "$prefix/$icon")" = "${side}x${side}" ] || fail "$icon is $(png_size "$prefix/$icon")"
    else
      fail "$icon is missing"
    fi
  done
done
expected+=(share/doc/varnel-suite/user-guide.md)
for picture in "$here"/../docs/images/*.png; do
  expected+=("share/doc/varnel-suite/images/$(basename "$picture")")
done

# Exactly these files: no tests, benchmarks or tools.
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$prefix" && find . -type f -printf '%P\n' | sort) >&2 ||
  fail "the installed files differ from the expected list (< expected, > installed)"

[ "$failures" -eq 0 ] || exit 1
echo "Install OK: ${#expected[@]} files, 4 programs, 4 valid desktop entries, icons at 48, 128 and 256 px."
