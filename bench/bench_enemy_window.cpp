// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// One picture click in the Varnel window: commit the shown enemy, reload
// all 194, fill the fields.
#include "enemy_records.h"
#include "enemy_window.h"
#include "synthetic_image.h"

#include <QLineEdit>

#include <benchmark/benchmark.h>

using namespace varnel;

static void BM_PictureClick(benchmark::State& state) {
  testing::SyntheticImage image;
  EnemyWindow window(RomLocation::FromChosenFile(image.path()));
  auto* hp = window.findChild<QLineEdit*>(QStringLiteral("PROP(0)"));
  // The first write of a run keeps a backup of the whole image: made here,
  // before the clicks measured.
  hp->setText(QStringLiteral("1"));
  window.selectEnemy(3);
  int round = 0;
  for (auto _ : state) {
    hp->setText(QString::number(++round % 60000));
    window.selectEnemy(round % 2 ? 3 : 5);
  }
  benchmark::DoNotOptimize(window.tables().values(0).row(3)[0]);
}
BENCHMARK(BM_PictureClick)->Repetitions(5)->ReportAggregatesOnly(true);

// A click that writes nothing: the shown enemy unchanged, the other shown.
static void BM_PictureClickWritingNothing(benchmark::State& state) {
  testing::SyntheticImage image;
  EnemyWindow window(RomLocation::FromChosenFile(image.path()));
  // Values the first commits clamp are written once, before the clicks measured.
  window.selectEnemy(5);
  window.selectEnemy(3);
  image.rebase();
  int round = 0;
  for (auto _ : state) window.selectEnemy(++round % 2 ? 5 : 3);
  if (!image.changedOffsets().isEmpty()) state.SkipWithError("a click wrote");
}
BENCHMARK(BM_PictureClickWritingNothing)->Repetitions(5)->ReportAggregatesOnly(true);
