// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// One portrait click in Varnel_Char: commit the shown character, reload all
// seven and the money, fill the fields.
#include "character_window.h"
#include "image_helpers.h"
#include "synthetic_image.h"

#include <QLineEdit>

#include <benchmark/benchmark.h>

using namespace varnel;

static void BM_PortraitClick(benchmark::State& state) {
  testing::SyntheticImage image;
  CharacterWindow window(RomLocation::FromChosenFile(image.path()));
  auto* hp = window.findChild<QLineEdit*>(QStringLiteral("PROP(0)"));
  // The first write of a run keeps a backup of the whole image: made here,
  // before the clicks measured.
  hp->setText(QStringLiteral("1"));
  window.selectCharacter(0);
  int round = 0;
  for (auto _ : state) {
    hp->setText(QString::number(++round % 60000));
    window.selectCharacter(round % 2 ? 1 : 6);
  }
}
BENCHMARK(BM_PortraitClick)->Repetitions(5)->ReportAggregatesOnly(true);

// A click that writes nothing: the shown character unchanged, another shown.
static void BM_PortraitClickWritingNothing(benchmark::State& state) {
  testing::SyntheticImage image;
  testing::FittingMp(image);  // the pattern's MP words would be clamped, and so written
  CharacterWindow window(RomLocation::FromChosenFile(image.path()));
  // Values the first commits clamp are written once, before the clicks measured.
  window.selectCharacter(6);
  window.selectCharacter(1);
  image.rebase();
  int round = 0;
  for (auto _ : state) window.selectCharacter(++round % 2 ? 6 : 1);
  if (!image.changedOffsets().isEmpty()) state.SkipWithError("a click wrote");
}
BENCHMARK(BM_PortraitClickWritingNothing)->Repetitions(5)->ReportAggregatesOnly(true);
