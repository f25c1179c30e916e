#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# varnel-tool's patch commands timed as whole processes beside the floor
# program that only starts and reads the same files, in interleaved
# rounds (bench/bench_patch_process.cpp): patch create of a 4 MiB image
# with 2,000 scattered changed bytes and a few changed blocks (BPS and
# IPS), patch apply (-o and --in-place), and diff IMAGE PATCH. Release
# build in build-bench/, or the build folder given as the first argument;
# further arguments go to the benchmark (--rounds=N, --tool=PATH, ...).
# The images live in TMPDIR: its file system sets what the output's flush
# costs.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
shift || true
if [ "$build" = build-bench ]; then
  cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVARNEL_BUILD_TESTS=OFF
fi
cmake --build "$build" -j"$(nproc)" --target bench_patch_process
"$build/bin/bench_patch_process" "$@"
