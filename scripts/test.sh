#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The quick loop after each change: installs what is missing, builds
# everything and runs every test headless. The slower code and package
# checks (CTest label "check") are scripts/check.sh's.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)" --label-exclude '^check$' --no-tests=error
