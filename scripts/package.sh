#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of the suite into build/package/:
#   scripts/package.sh && sudo apt install ./build/package/varnel-suite_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh
cpack -G DEB --config build/CPackConfig.cmake -B build/package
ls build/package/*.deb
