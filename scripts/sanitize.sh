#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the suite a second time with AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer into build-sanitize/, without the benchmarks,
# and runs every test there (not the checks: scripts/check.sh). The first
# report of any of them ends its test with a failure. Debug, so that Qt's
# assertions in its inline code are on, and with the standard library's
# bounds checks.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
# float-cast-overflow is undefined behaviour, but outside GCC's "undefined".
sanitizers=-fsanitize=address,undefined,float-cast-overflow
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVARNEL_BUILD_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="$sanitizers -fno-sanitize-recover=all -fno-omit-frame-pointer -O1 -D_GLIBCXX_ASSERTIONS" \
  -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" -DCMAKE_SHARED_LINKER_FLAGS="$sanitizers"
cmake --build build-sanitize -j"$(nproc)"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --test-dir build-sanitize --output-on-failure -j"$(nproc)" --label-exclude '^check$' --no-tests=error
