#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# varnel-tool's patch commands timed as whole processes with hyperfine,
# beside the floor program that only starts and reads the image: patch
# create of a 4 MiB image with 2,000 scattered changed bytes and a few
# changed blocks, patch apply, and diff IMAGE PATCH (whose exit status 1,
# "changed", hyperfine is told to take). Release build in build-bench/, or
# the build folder given as the first argument.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
if [ "$build" = build-bench ]; then
  cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVARNEL_BUILD_TESTS=OFF
fi
cmake --build "$build" -j"$(nproc)" --target varnel-tool read_image_floor patch_fixture
bin=$(realpath "$build/bin")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$bin/patch_fixture" .
"$bin/varnel-tool" patch create original.smc modified.smc -o hack.bps >/dev/null
hyperfine -N -i --warmup 5 \
  "$bin/read_image_floor original.smc" \
  "$bin/varnel-tool patch create original.smc modified.smc -o new.bps" \
  "$bin/varnel-tool patch create original.smc modified.smc -o new.ips" \
  "$bin/varnel-tool patch apply hack.bps original.smc -o patched.smc" \
  "$bin/varnel-tool diff -q original.smc hack.bps"
