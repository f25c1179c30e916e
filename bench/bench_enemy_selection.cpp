// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The file work of one selection in the enemy editor: commit the shown
// enemy with a changed value (its journal, the write, the flushes of the
// journal, its folder and the image, the journal's removal), then reload
// all 194.
#include "enemy_records.h"
#include "record_steps.h"
#include "synthetic_image.h"

#include <benchmark/benchmark.h>

using namespace varnel;

static void BM_CommitAndReloadAllEnemies(benchmark::State& state) {
  testing::SyntheticImage image;
  EnemyTables tables = MakeEnemyTables();
  if (!tables.loadAll(image.opened()).ok()) {
    state.SkipWithError("load failed");
    return;
  }
  tables.setCurrentEntry(3);
  QStringList texts = tables.textsFor(3);
  // The first write of a run keeps a backup of the whole image: made here,
  // before the commits measured.
  texts[0] = QStringLiteral("1");
  if (!CommitAsking(tables, texts, image.opened(), QStringLiteral("Varnel")).ok())
    state.SkipWithError("first commit failed");
  int round = 0;
  for (auto _ : state) {
    texts[0] = QString::number(++round % 60000);
    const Result<QStringList> commit = CommitAsking(tables, texts, image.opened(), QStringLiteral("Varnel"));
    const Status loaded = tables.loadAll(image.opened());
    if (!commit.ok() || !loaded.ok()) state.SkipWithError("file work failed");
    benchmark::DoNotOptimize(tables.values(0).row(3)[0]);
  }
}
BENCHMARK(BM_CommitAndReloadAllEnemies)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
