// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// One portrait click in Varnel_Char: commit the shown character, reload all
// seven and the money, fill the fields.
#include "character_window.h"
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
