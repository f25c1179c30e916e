// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The file work of one selection in the enemy editor: commit the shown
// enemy, then reload all 194.
#include "enemy_records.h"
#include "synthetic_image.h"

#include <benchmark/benchmark.h>

using namespace varnel;

static void BM_CommitAndReloadAllEnemies(benchmark::State& state) {
  testing::SyntheticImage image;
  EnemyTables tables = MakeEnemyTables();
  if (!LoadAllEnemies(tables, image.path()).ok) {
    state.SkipWithError("load failed");
    return;
  }
  tables.currentEnemy = 3;
  EnemyFieldTexts texts = EnemyFieldTextsFor(tables, 3);
  int round = 0;
  for (auto _ : state) {
    texts[0] = QString::number(++round % 60000);
    const EnemyCommit commit = CommitCurrentEnemy(tables, texts, image.path());
    const RomStatus loaded = LoadAllEnemies(tables, image.path());
    if (!commit.status.ok || !loaded.ok) state.SkipWithError("file work failed");
    benchmark::DoNotOptimize(tables.values[0][3]);
  }
}
BENCHMARK(BM_CommitAndReloadAllEnemies)->Repetitions(5)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
