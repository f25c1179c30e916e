// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// One record commit through the change path, as a click makes it: with the
// checksum kept right (the whole file summed once, the change's bytes moving
// the sum) and, for the difference, with a checksum already wrong.
#include "enemy_records.h"
#include "image_change.h"
#include "rom_header.h"
#include "scripted_questions.h"
#include "synthetic_image.h"

#include <benchmark/benchmark.h>

using namespace varnel;

namespace {

void CommitOneField(benchmark::State& state, bool checksumRight) {
  testing::SyntheticImage image;
  if (!checksumRight) image.poke(0x101DE, QByteArray("\x34\x12", 2));
  Result<TableValues> loaded = LoadTable(EnemyTable, image.opened());
  if (!loaded.ok()) {
    state.SkipWithError("load failed");
    return;
  }
  TableValues wanted = *loaded;
  testing::ScriptedQuestions questions;
  std::uint16_t hp = 0;
  bool kept = false;
  for (auto _ : state) {
    wanted.row(3)[0] = ++hp;
    ImageChanges changes;
    changes.addRow(EnemyTable, 3, loaded->row(3), wanted.row(3));
    if (!WriteChanges(image.opened(), changes, questions).ok()) state.SkipWithError("write failed");
    kept = changes.keptChecksum().has_value();
  }
  if (kept != checksumRight) state.SkipWithError("the checksum was not handled as expected");
}

}  // namespace

static void BM_CommitKeepingChecksum(benchmark::State& state) { CommitOneField(state, true); }
BENCHMARK(BM_CommitKeepingChecksum)->Unit(benchmark::kMillisecond);

static void BM_CommitChecksumAlreadyWrong(benchmark::State& state) { CommitOneField(state, false); }
BENCHMARK(BM_CommitChecksumAlreadyWrong)->Unit(benchmark::kMillisecond);

// What keeping the checksum adds to a write: the whole file read and summed.
static void BM_ChecksumOfWholeFile(benchmark::State& state) {
  const testing::SyntheticImage image;
  for (auto _ : state) {
    const Result<QByteArray> file = ReadWholeFile(image.path());
    benchmark::DoNotOptimize(file.ok() ? ComputeRomChecksum(*file) : 0);
  }
}
BENCHMARK(BM_ChecksumOfWholeFile)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
