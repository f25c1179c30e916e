#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# The checks to pass before a change is sent, slower than the tests: every
# CTest entry labelled "check" (formatting, clang-tidy, the folders' layout,
# licence headers, the Debian package and lintian). Installs what is missing
# and builds first: clang-tidy reads the build's compile commands and
# generated sources, the layout check its link lines and varnel-tool, the
# package is made from the built programs.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh --checks
scripts/build.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)" --label-regex '^check$' --no-tests=error
