// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding cost of one keystroke in the text helper: the whole text is
// encoded again on every change.
#include "dialogue_encoder.h"
#include "sample_dialogue.h"

#include <benchmark/benchmark.h>

using namespace varnel;

namespace {

void EncodeText(benchmark::State& state) {
  const QString text = bench::SampleDialogue(state.range(0));
  for (auto _ : state) {
    EncodeResult result = EncodeDialogue(text);
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(EncodeText)
    ->Arg(32767)
    ->Arg(200)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
