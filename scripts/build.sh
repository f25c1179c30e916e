#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds everything into build/ (programs in build/bin).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
cmake --build build -j"$(nproc)"
