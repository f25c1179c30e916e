#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds, and starts one program:
#   scripts/run.sh [Varnel|Varnel_Char|Varnel_Text|Quillop]   (Varnel by default)
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-Varnel}
case "$program" in
  Varnel|Varnel_Char|Varnel_Text|Quillop) ;;
  *) echo "Unknown program '$program'. Choose Varnel, Varnel_Char, Varnel_Text or Quillop." >&2; exit 2 ;;
esac

scripts/deps.sh
scripts/build.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Built build/bin/$program, but there is no display to show its window on." >&2
  echo "Start it from a desktop session (or over ssh -X): build/bin/$program" >&2
  exit 1
fi
exec "build/bin/$program"
