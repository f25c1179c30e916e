#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the desktop entries with desktop-file-validate and their AppStream
# metainfo with appstreamcli validate --no-net, warnings included, and that
# each metainfo names its entry and lists <version> as its latest release.
#   check_desktop.sh <version>
set -uo pipefail
version=${1:?usage: check_desktop.sh <version>}
cd "$(dirname "$0")"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

shopt -s nullglob
entries=(*.desktop)
[ ${#entries[@]} -gt 0 ] || fail "no desktop entries"
for entry in "${entries[@]}"; do
  id=${entry%.desktop}
  report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate rejects $entry"
  [ -z "$report" ] || fail "desktop-file-validate on $entry: $report"

  metainfo=$id.metainfo.xml
  if [ ! -f "$metainfo" ]; then
    fail "$entry has no $metainfo"
    continue
  fi
  # Pedantic notes (the upper-case letters of the ids) are no fault.
  report=$(appstreamcli validate --no-net "$metainfo" 2>&1)
  status=$?
  [ "$status" -eq 0 ] || fail "appstreamcli validate rejects $metainfo: $report"
  grep -Eq '^[EW]: ' <<<"$report" && fail "appstreamcli validate on $metainfo: $report"
  grep -qF "<id>$id</id>" "$metainfo" || fail "$metainfo does not have the id $id"
  grep -qF "<launchable type=\"desktop-id\">$entry</launchable>" "$metainfo" || fail "$metainfo does not launch $entry"
  latest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n1 | cut -d'"' -f2)
  [ "$latest" = "$version" ] || fail "$metainfo lists $latest as its latest release, not $version"
done

[ "$failures" -eq 0 ] || exit 1
echo "Desktop entries and metainfo OK: ${entries[*]}"
