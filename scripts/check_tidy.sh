#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy (checks in .clang-tidy) over every C++ source of the
# suite that is not a test, and fails on any finding:
#   scripts/check_tidy.sh [build folder with compile_commands.json]
# A source whose last run passed is not run again while it, every file its
# compile reads, the compile command, .clang-tidy and clang-tidy stay the
# same (scripts/tidy_cache.py; the passes are kept in <build>/tidy/passed).
# A fresh build folder checks every source.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json: configure first" >&2; exit 1; }

mapfile -t sources < <(find image records session patch desktop widgets game_text game_data enemy_editor character_editor text_helper shop_editor tool bench \
  scripts/screenshots packaging -name '*.cpp' -not -path '*/tests/*' -type f | sort)
[ ${#sources[@]} -gt 0 ] || { echo "no sources found" >&2; exit 1; }

tidy=$build/tidy
passed=$tidy/passed
log=$(mktemp)
errors=$(mktemp)
runs=$(mktemp -d)
trap 'rm -rf "$log" "$errors" "$runs"' EXIT
python3 scripts/tidy_cache.py "$build" "$tidy" "$passed" "${sources[@]}" >"$runs/pending"
mapfile -t pending <"$runs/pending"
cached=$((${#sources[@]} - ${#pending[@]}))
# One source a run, so both cores stay busy to the end; a pass is noted
# under its key. clang-tidy exits non-zero on findings only with
# --warnings-as-errors.
tidy_one() {
  local key=${1%%$'\t'*} source=${1#*$'\t'} out status
  out=$runs/$(tr / _ <<<"$source") status=0
  clang-tidy -p "$tidy" --quiet --warnings-as-errors='*' "$source" >"$out.log" 2>"$out.err" || status=$?
  if [ "$status" -eq 0 ] && [ -n "$key" ] &&
    ! grep -q 'warning:\|error:' "$out.log" && ! grep -q 'Compile command not found' "$out.err"; then
    : >"$passed/$key"
  fi
  return "$status"
}
export -f tidy_one
export tidy passed runs
status=0
if [ ${#pending[@]} -gt 0 ]; then
  printf '%s\0' "${pending[@]}" | xargs -0 -P "$(nproc)" -n 1 bash -c 'tidy_one "$1"' _ || status=$?
  cat "$runs"/*.log >"$log"
  cat "$runs"/*.err >"$errors"
fi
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
echo "clang-tidy: ${#sources[@]} files, no findings (${cached} unchanged since they passed)."
