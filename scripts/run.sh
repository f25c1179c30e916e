#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds only that program, and starts it, with
# any further arguments (an image to open, --help):
#   scripts/run.sh [Varnel|Varnel_Char|Varnel_Text|Quillop] [argument...]   (Varnel by default)
set -euo pipefail
# The program starts in the caller's folder, so a relative FILE means the
# file there; only the build happens in the checkout.
root=$(cd "$(dirname "$0")/.." && pwd)

program=${1:-Varnel}
shift || true
case "$program" in
  Varnel|Varnel_Char|Varnel_Text|Quillop) ;;
  *) echo "Unknown program '$program'. Choose Varnel, Varnel_Char, Varnel_Text or Quillop." >&2; exit 2 ;;
esac

"$root/scripts/deps.sh"
"$root/scripts/build.sh" "$program"
# Without a display the program says so in one line and exits with 1.
exec "$root/build/bin/$program" "$@"
