#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs lintian on the package check_deb.sh built: no error and no warning
# may remain (information tags are shown, not counted).
#   check_lintian.sh <build folder>
set -uo pipefail
build=${1:?usage: check_lintian.sh <build folder>}

command -v lintian >/dev/null || { echo "FAIL: lintian is not installed (scripts/deps.sh installs it)" >&2; exit 1; }
shopt -s nullglob
debs=("$build"/deb-check/*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: expected the one .deb of check_deb.sh in $build/deb-check" >&2; exit 1; }

# lintian only warns that it runs as root (CI does); that line is no tag.
report=$(lintian --fail-on error,warning --display-info --tag-display-limit 0 "${debs[0]}" 2>&1)
status=$?
report=$(grep -v 'running with root privileges' <<<"$report")
[ -z "$report" ] || printf '%s\n' "$report"
errors=$(grep -c '^E: ' <<<"$report")
warnings=$(grep -c '^W: ' <<<"$report")
if [ "$status" -ne 0 ] || [ "$errors" -ne 0 ] || [ "$warnings" -ne 0 ]; then
  echo "FAIL: lintian (exit $status): $errors errors, $warnings warnings" >&2
  exit 1
fi
echo "lintian OK: $(basename "${debs[0]}"), 0 errors, 0 warnings"
