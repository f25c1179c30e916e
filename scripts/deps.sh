#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the suite needs to build, test and run on Debian 12, and
# nothing that is already there; with --checks also what the code checks
# of scripts/check.sh need. Uses sudo when not root. --no-update skips
# refreshing the package lists, for a caller that just did (.ci/run).
#   scripts/deps.sh [--checks] [--no-update]
set -euo pipefail

checks=false
update=true
for arg in "$@"; do
  case "$arg" in
    --checks) checks=true ;;
    --no-update) update=false ;;
    *) echo "usage: $0 [--checks] [--no-update]" >&2; exit 2 ;;
  esac
done

packages=(cmake g++ make qt6-base-dev libbenchmark-dev fonts-dejavu-core)
packages+=(zlib1g-dev)  # the headers of the zlib Qt already links: CRC-32 for patches
# The package and its install check: dpkg-shlibdeps with file(1), which
# CPack uses to find the binaries' dependencies; desktop-file-validate,
# appstreamcli for the metainfo, man for the manual pages.
packages+=(desktop-file-utils dpkg-dev file appstream man-db)
# The default program for SNES images as desktops pick it: xdg-mime, and
# GLib's gio for the Open With list.
packages+=(xdg-utils libglib2.0-bin)
# The code checks: formatting, clang-tidy, licence headers (REUSE), and
# lintian for the package.
if $checks; then
  packages+=(clang-format clang-tidy reuse lintian)
  packages+=(python3)  # which sources clang-tidy must check again (scripts/tidy_cache.py)
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
if $update; then "${sudo[@]}" apt-get update; fi
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
