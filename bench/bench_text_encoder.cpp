// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding cost of one keystroke in the text helper: the whole text is
// encoded again on every change.
#include "dialogue_encoder.h"

#include <benchmark/benchmark.h>

using namespace varnel;

namespace {

// Mixed English dialogue with line breaks, cut to `length` characters.
QString Dialogue(qsizetype length) {
  static const char* const kLines[] = {
      "Chrono: Hey, Lucca! What is that thing over there?",
      "CHANCELLOR: The King wants to see you at once. Don't be late...",
      " Marle laughed, \"You're so slow! Come on, it's only 1000 years.\"",
      "Frog: 'Tis a fine day for a battle, but I have no sword.",
      " Robo beeped twice and said: \"The Epoch is ready for the trip.\"",
      "Ayla: Ayla strong! Ayla fight with you, in the land of 65,000,000 B.C.",
      "Magus: Fools... you have no idea what you've done to the future!",
      "Have you heard of the Day of Lavos? They say it comes in 1999 A.D.",
  };
  QString text;
  for (std::size_t i = 0; text.size() < length; ++i) {
    if (!text.isEmpty()) text += QStringLiteral("\r\n");
    text += QString::fromLatin1(kLines[i % std::size(kLines)]);
  }
  text.truncate(length);
  return text;
}

void EncodeText(benchmark::State& state) {
  const QString text = Dialogue(state.range(0));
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
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
