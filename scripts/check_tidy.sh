#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy (checks in .clang-tidy) over every C++ source of the
# suite that is not a test, and fails on any finding:
#   scripts/check_tidy.sh [build folder with compile_commands.json]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json: configure first" >&2; exit 1; }

mapfile -t sources < <(find image records session patch desktop widgets game_text game_data enemy_editor character_editor text_helper shop_editor tool bench \
  scripts/screenshots packaging -name '*.cpp' -not -path '*/tests/*' -type f | sort)
[ ${#sources[@]} -gt 0 ] || { echo "no sources found" >&2; exit 1; }

log=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$log" "$errors"' EXIT
# clang-tidy exits non-zero on findings only with --warnings-as-errors.
status=0
printf '%s\n' "${sources[@]}" |
  xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet --warnings-as-errors='*' >"$log" 2>"$errors" ||
  status=$?
# A source without a compile command is skipped with exit 0: that is no pass.
if grep -q 'Compile command not found' "$errors"; then
  grep 'Compile command not found' "$errors" | sort -u >&2
  echo "clang-tidy: sources missing from $build/compile_commands.json (configure with every part on)" >&2
  exit 1
fi
if [ "$status" -ne 0 ] || grep -q 'warning:\|error:' "$log"; then
  grep -E 'warning:|error:' "$log" | sort -u >&2 || true
  # clang-tidy's own complaints (a crash, a missing compile command).
  grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated|^Suppressed [0-9]+ warnings|^Use -header-filter|^Use -system-headers' \
    "$errors" | tail -n 20 >&2 || true
  echo "clang-tidy: findings in the code above (or clang-tidy failed: exit $status)" >&2
  exit 1
fi
echo "clang-tidy: ${#sources[@]} files, no findings."
