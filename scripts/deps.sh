#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the suite needs to build, test and run on Debian 12, and
# nothing that is already there. Uses sudo when not root.
set -euo pipefail

packages=(cmake g++ make qt6-base-dev libbenchmark-dev fonts-dejavu-core)
# The install and package checks: desktop-file-validate, and dpkg-shlibdeps
# with file(1), which CPack uses to find the binaries' dependencies;
# appstreamcli for the metainfo, man for the manual pages, lintian for the
# package.
packages+=(desktop-file-utils dpkg-dev file appstream man-db lintian)
# The default program for SNES images as desktops pick it: xdg-mime, and
# GLib's gio for the Open With list.
packages+=(xdg-utils libglib2.0-bin)
# The code checks: formatting, clang-tidy, and licence headers (REUSE).
packages+=(clang-format clang-tidy reuse)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
