#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
# What two start-up measures are worth: Varnel with a FILE to its first
# painted window, as built, without the heap warm-up, with the desktop
# style's own group-box frames, and with neither, beside the one-label
# window, interleaved in random order in one run (medians). The variants
# are built from HEAD in a scratch worktree with two switches put in by
# this script, never in the product.
#   scripts/bench_startup_parts.sh [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-40}
scripts/deps.sh
scratch=$(mktemp -d)
trap 'git worktree remove --force "$scratch/tree" >/dev/null 2>&1 || true; rm -rf "$scratch"' EXIT
git worktree add -q --detach "$scratch/tree" HEAD
tree=$scratch/tree
sed -i 's/^  WarmStartUpHeap();/  if (!std::getenv("VARNEL_MEASURE_NO_WARM")) WarmStartUpHeap();/' "$tree/desktop/program_start.cpp"
sed -i '0,/^#include <QApplication>/s//#include <QApplication>\n#include <cstdlib>/' "$tree/desktop/program_start.cpp"
sed -i 's/^void EtchedGroup::paintEvent(QPaintEvent\*) {/void EtchedGroup::paintEvent(QPaintEvent* event) {\n  if (std::getenv("VARNEL_MEASURE_PLAIN_FRAMES")) return QGroupBox::paintEvent(event);/' \
  "$tree/desktop/etched_group.cpp"
sed -i '0,/^#include <QStylePainter>/s//#include <QStylePainter>\n#include <cstdlib>/' "$tree/desktop/etched_group.cpp"
grep -q VARNEL_MEASURE_NO_WARM "$tree/desktop/program_start.cpp"
grep -q VARNEL_MEASURE_PLAIN_FRAMES "$tree/desktop/etched_group.cpp"
cmake -S "$tree" -B "$scratch/build" -DCMAKE_BUILD_TYPE=Release -DVARNEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$scratch/build" -j"$(nproc)" --target Varnel startup_label_window patch_fixture >/dev/null
"$scratch/build/bin/patch_fixture" "$scratch"
python3 - "$scratch" "$rounds" <<'PY'
import os, random, statistics, subprocess, sys, tempfile, time
scratch, rounds = sys.argv[1], int(sys.argv[2])
bin_ = scratch + '/build/bin'
image = scratch + '/original.smc'
runtime = tempfile.mkdtemp(dir='/dev/shm' if os.path.isdir('/dev/shm') else None)
base = dict(os.environ, XDG_CONFIG_HOME=tempfile.mkdtemp(dir=scratch), XDG_RUNTIME_DIR=runtime,
            VARNEL_EXIT_AFTER_FIRST_PAINT='1', QT_QPA_PLATFORM='offscreen')
varnel = [bin_ + '/Varnel', image]
variants = {
    'one-label window': ([bin_ + '/startup_label_window'], {}),
    'Varnel as built': (varnel, {}),
    'without the heap warm-up': (varnel, {'VARNEL_MEASURE_NO_WARM': '1'}),
    "with the style's frames": (varnel, {'VARNEL_MEASURE_PLAIN_FRAMES': '1'}),
    'with neither': (varnel, {'VARNEL_MEASURE_NO_WARM': '1', 'VARNEL_MEASURE_PLAIN_FRAMES': '1'}),
}
times = {name: [] for name in variants}
for r in range(rounds + 2):  # two rounds to warm the caches, not counted
    order = list(variants)
    random.shuffle(order)
    for name in order:
        command, extra = variants[name]
        start = time.perf_counter()
        subprocess.run(command, env=dict(base, **extra), check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if r >= 2:
            times[name].append(time.perf_counter() - start)
label = statistics.median(times['one-label window'])
built = statistics.median(times['Varnel as built'])
print(f'{rounds} interleaved rounds, medians:')
for name, values in times.items():
    m = statistics.median(values)
    print(f'  {name:26s} {m * 1000:6.1f} ms   {m / label:4.2f}x the label   {m / built:5.3f}x as built')
PY
