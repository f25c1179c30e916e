#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds every benchmark (Release build in build-bench/), runs each program
# once with JSON output and prints one table: each figure the suite is held
# to, its floor or peer, the ratio and the goal (scripts/bench_table.py
# holds the rows). Floors run in the same programs as what they measure,
# interleaved. The machine's load is printed before and after.
#   scripts/bench.sh [--busy] [BENCHMARK OPTIONS...]
#     --busy   keep one core busy (a loop pinned to core 0) for the whole run
# Other options go to every benchmark program (--benchmark_filter=...).
# The programs' own output and JSON stay in a folder named at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
busy=no
if [ "${1:-}" = --busy ]; then
  busy=yes
  shift
fi
scripts/deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DVARNEL_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" >/dev/null

out=$(mktemp -d "${TMPDIR:-/tmp}/varnel-bench-XXXXXX")
# The runtime folder on a memory file system, as a desktop session's is, and
# a configuration folder of the run's own.
shm=/dev/shm
[ -d "$shm" ] && [ -w "$shm" ] || shm=${TMPDIR:-/tmp}
runtime=$(mktemp -d "$shm/varnel-bench-run-XXXXXX")
chmod 700 "$runtime"
mkdir -p "$out/config"
export XDG_RUNTIME_DIR=$runtime XDG_CONFIG_HOME=$out/config QT_QPA_PLATFORM=offscreen

loop=
finish() {
  if [ -n "$loop" ]; then kill "$loop" 2>/dev/null || true; fi
  rm -rf "$runtime"
}
trap finish EXIT
if [ "$busy" = yes ]; then
  taskset -c 0 sh -c 'while :; do :; done' &
  loop=$!
fi

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for b in build-bench/bin/bench_*; do
  [ -x "$b" ] || continue
  name=$(basename "$b")
  echo "running $name" >&2
  if ! "$b" --benchmark_out="$out/$name.json" --benchmark_out_format=json "$@" >"$out/$name.txt" 2>&1; then
    echo "$name failed; see $out/$name.txt" >&2
  fi
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

busy_flag=()
[ "$busy" = yes ] && busy_flag=(--busy)
python3 scripts/bench_table.py --load-before "$load_before" --load-after "$load_after" "${busy_flag[@]}" \
  "$out"/*.json
echo "machine: $(nproc) cores; each program's output and JSON: $out"
