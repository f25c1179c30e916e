#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails, naming each file, when a C++ source is not formatted as .clang-format
# says. scripts/check_format.sh --fix formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t sources < <(find . -path './build*' -prune -o -path './.git' -prune -o \
  \( -name '*.cpp' -o -name '*.h' \) -type f -print | sort)
[ ${#sources[@]} -gt 0 ] || { echo "no C++ sources found" >&2; exit 1; }

if [ "${1:-}" = --fix ]; then
  clang-format -i "${sources[@]}"
  exit 0
fi
clang-format --dry-run --Werror "${sources[@]}"
echo "Formatting current: ${#sources[@]} files."
