#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds only that program, and starts it, with
# any further arguments (an image to open, --help):
#   scripts/run.sh [Varnel|Varnel_Char|Varnel_Text|Quillop] [argument...]   (Varnel by default)
set -euo pipefail
cd "$(dirname "$0")/.."

program=${1:-Varnel}
shift || true
case "$program" in
  Varnel|Varnel_Char|Varnel_Text|Quillop) ;;
  *) echo "Unknown program '$program'. Choose Varnel, Varnel_Char, Varnel_Text or Quillop." >&2; exit 2 ;;
esac

scripts/deps.sh
scripts/build.sh "$program"
# Without a display the program says so in one line and exits with 1.
exec "build/bin/$program" "$@"
