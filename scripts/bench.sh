#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs every benchmark (Release build in build-bench/).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVARNEL_BUILD_TESTS=OFF
cmake --build build-bench -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
for b in build-bench/bin/bench_*; do "$b" "$@"; done
