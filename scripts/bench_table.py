#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Varnel contributors
# SPDX-License-Identifier: GPL-3.0-or-later
"""The one table of scripts/bench.sh: every figure the suite is held to,
with its floor or peer, the ratio and the goal, read from the JSON that
the benchmark programs wrote (--benchmark_out). A benchmark that no
program reported is shown as missing, one that stopped with an error as
error, and the table goes on.

    bench_table.py [--load-before L] [--load-after L] [--busy] FILE.json...
"""

import argparse
import json
import re
import statistics
import sys
from dataclasses import dataclass
from typing import Optional


@dataclass(frozen=True)
class Figure:
    """One number of one benchmark: 'real' or 'cpu' time (seconds), or a
    counter scaled to seconds (counter_scale) or left as it is (None)."""
    benchmark: str
    field: str = 'real'
    counter_scale: Optional[float] = None


@dataclass(frozen=True)
class Row:
    what: str
    now: Figure
    floor: Optional[Figure] = None
    floor_name: str = '—'
    ratio_goal: Optional[float] = None  # now / floor at most this
    time_goal: Optional[float] = None   # now at most this many seconds


def StartUp(what, name, cpu=False):
    bench = 'BM_StartUp/' + name
    if cpu:
        return Row('  the same, processor time', Figure(bench, 'cpu_ms', 1e-3), Figure(bench, 'label_cpu_ms', 1e-3),
                   'one-label Qt window', ratio_goal=1.35)
    return Row('start to first paint: ' + what, Figure(bench, 'ms', 1e-3), Figure(bench, 'label_ms', 1e-3),
               'one-label Qt window', ratio_goal=1.35)


def Patch(what, name, floor):
    return Row(what, Figure(name), Figure(floor), floor + ' (Qt Core, reads the same)', ratio_goal=1.5)


# Every figure of the table, in one place.
ROWS = [
    StartUp('Varnel with FILE', 'Varnel_with_FILE'),
    StartUp('Varnel with FILE', 'Varnel_with_FILE', cpu=True),
    StartUp('Quillop with FILE', 'Quillop_with_FILE'),
    StartUp('Quillop with FILE', 'Quillop_with_FILE', cpu=True),
    StartUp('Varnel_Char with FILE', 'Varnel_Char_with_FILE'),
    StartUp('Varnel_Char with FILE', 'Varnel_Char_with_FILE', cpu=True),
    StartUp('Varnel_Text', 'Varnel_Text'),
    StartUp('Varnel_Text', 'Varnel_Text', cpu=True),
    StartUp('Varnel chooser', 'Varnel_chooser'),
    StartUp('Varnel chooser', 'Varnel_chooser', cpu=True),
    Row('committing click, one field (wall)', Figure('BM_CommitKeepingChecksum'), Figure('BM_JournalFloor'),
        'BM_JournalFloor (least flushes)', ratio_goal=1.2),
    Row('committing click, one field (CPU)', Figure('BM_CommitKeepingChecksum', 'cpu'), time_goal=1e-3),
    Row('click that commits nothing (enemy)', Figure('BM_PictureClickWritingNothing'), time_goal=80e-6),
    Row('text box per key, 32K chars in one paragraph', Figure('TypeAtEndOfOneLine/32767'), time_goal=5e-3),
    Row('text box per key, 32K chars in lines', Figure('TypeAtEnd/32767'), time_goal=5e-3),
    Row('text box, paste 1M characters', Figure('Paste/1000000'), time_goal=100e-3),
    Patch('patch create (BPS)', 'patch_create_bps', 'floor_read_two'),
    Patch('patch create (IPS)', 'patch_create_ips', 'floor_read_two'),
    Patch('patch apply (BPS)', 'patch_apply_bps', 'floor_read_one'),
    Patch('patch apply --in-place', 'patch_apply_in_place', 'floor_read_one'),
    Patch('diff IMAGE PATCH', 'diff_image_patch', 'floor_read_one'),
]

UNIT_SECONDS = {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3, 's': 1.0}
# Parts of a run's name that say how it was run, not what it measures.
HOW_RUN = re.compile(r'/(iterations|repeats|min_time|min_warmup_time|threads):[^/]*|/(manual_time|real_time|process_time)')


def BaseName(name):
    name = HOW_RUN.sub('', name)
    return name[3:] if name.startswith('BM_') else name


def Load(files):
    """Benchmark base name -> the runs reported for it (aggregates apart)."""
    runs = {}
    for path in files:
        try:
            with open(path, encoding='utf-8') as f:
                data = json.load(f)
        except (OSError, ValueError) as e:
            print(f'note: {path} could not be read ({e})', file=sys.stderr)
            continue
        for b in data.get('benchmarks', []):
            entry = runs.setdefault(BaseName(b.get('run_name', b['name'])),
                                    {'runs': [], 'median': None, 'error': None})
            if b.get('error_occurred'):
                entry['error'] = b.get('error_message', 'error')
            elif b.get('run_type') == 'aggregate':
                if b.get('aggregate_name') == 'median':
                    entry['median'] = b
            else:
                entry['runs'].append(b)
    return runs


def Value(run, figure):
    if figure.field in ('real', 'cpu'):
        return run[figure.field + '_time'] * UNIT_SECONDS[run.get('time_unit', 'ns')]
    value = run.get(figure.field)
    if value is None:
        return None
    return value * figure.counter_scale if figure.counter_scale else value


def Failed(runs, figure):
    """Whether the figure's benchmark stopped with an error and gave nothing."""
    entry = runs.get(BaseName(figure.benchmark)) if figure else None
    return bool(entry and entry['error'] and not entry['runs'] and not entry['median'])


def Measure(runs, figure):
    entry = runs.get(BaseName(figure.benchmark))
    if not entry:
        return None
    if entry['median']:
        return Value(entry['median'], figure)
    values = [v for v in (Value(r, figure) for r in entry['runs']) if v is not None]
    return statistics.median(values) if values else None


def Shown(seconds, failed=False):
    if seconds is None:
        return 'error' if failed else 'missing'
    for unit, scale in (('s', 1.0), ('ms', 1e-3), ('µs', 1e-6)):
        if seconds >= scale:
            return f'{seconds / scale:.3g} {unit}'
    return f'{seconds / 1e-9:.3g} ns'


def TableRow(row, runs):
    now = Measure(runs, row.now)
    floor = Measure(runs, row.floor) if row.floor else None
    floor_text = '—' if not row.floor else f'{row.floor_name}: {Shown(floor, Failed(runs, row.floor))}'
    ratio = now / floor if now is not None and floor else None
    if row.ratio_goal is not None:
        goal = f'≤ {row.ratio_goal:g}×'
        met = None if ratio is None else ratio <= row.ratio_goal
    else:
        goal = f'≤ {Shown(row.time_goal)}'
        met = None if now is None else now <= row.time_goal
    ratio_text = f'{ratio:.2f}×' if ratio is not None else ('missing' if row.floor else '—')
    failed = Failed(runs, row.now) or Failed(runs, row.floor)
    met_text = ('error' if failed else 'missing') if met is None else ('yes' if met else 'NO')
    return [row.what, Shown(now, Failed(runs, row.now)), floor_text, ratio_text, goal, met_text]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('files', nargs='*')
    parser.add_argument('--load-before', default='?')
    parser.add_argument('--load-after', default='?')
    parser.add_argument('--busy', action='store_true')
    args = parser.parse_args()
    runs = Load(args.files)
    header = ['what', 'now (median)', 'floor / peer', 'ratio', 'goal', 'met?']
    rows = [TableRow(row, runs) for row in ROWS]
    widths = [max(len(r[i]) for r in [header] + rows) for i in range(len(header))]
    line = lambda cells: '| ' + ' | '.join(c.ljust(w) for c, w in zip(cells, widths)) + ' |'
    print(line(header))
    print('|' + '|'.join('-' * (w + 2) for w in widths) + '|')
    for r in rows:
        print(line(r))
    print(f'load (1, 5, 15 min) before: {args.load_before}; after: {args.load_after}; '
          f'busy loop on core 0: {"yes" if args.busy else "no"}')


if __name__ == '__main__':
    main()
