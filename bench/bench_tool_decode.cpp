// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// `varnel-tool decode` on a million characters of standard input, from the
// bytes read to the lines written: ordinary tokens, and inputs where nearly
// every character is a problem or a byte with no text. The time per
// character should stay alike for all of them.
#include "dialogue_encoder.h"
#include "sample_dialogue.h"
#include "tool_command.h"

#include <QRandomGenerator>
#include <QTextStream>

#include <benchmark/benchmark.h>

using namespace varnel;

namespace {

constexpr qsizetype kCharacters = 1'000'000;

QString OrdinaryTokens() {
  return EncodeDialogue(bench::SampleDialogue(kCharacters)).tokens.left(kCharacters);
}

QString RunOfOpeningBrackets() { return QString(kCharacters, u'<'); }

// Every byte value alike, each read as the character of that code: brackets,
// hex digits, letters, control characters and the rest, mixed.
QString RandomBytes() {
  QRandomGenerator random(20260314);
  QString text(kCharacters, Qt::Uninitialized);
  for (QChar& c : text) c = QChar(char16_t(random.bounded(256)));
  return text;
}

// Random bytes as a hex editor copies them: many with no English text.
QString RandomHexPairs() {
  QRandomGenerator random(20260314);
  QString text;
  text.reserve(kCharacters);
  while (text.size() + 3 <= kCharacters)
    text += QString::number(0x100 + random.bounded(256), 16).mid(1) + u' ';
  return text;
}

void Decode(benchmark::State& state, QString (*make)()) {
  const QString text = make();
  const QByteArray input = text.toUtf8();
  for (auto _ : state) {
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const auto read = [&](qint64) -> Result<QByteArray> { return input; };
    tool::ToolIo io{outStream, errStream, read, read};
    benchmark::DoNotOptimize(tool::RunTool({QStringLiteral("decode")}, io));
    outStream.flush();
    errStream.flush();
    benchmark::DoNotOptimize(out.size() + err.size());
  }
  state.SetItemsProcessed(state.iterations() * text.size());
}

}  // namespace

BENCHMARK_CAPTURE(Decode, ordinary_tokens, OrdinaryTokens)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, run_of_brackets, RunOfOpeningBrackets)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, random_bytes, RandomBytes)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Decode, random_hex_pairs, RandomHexPairs)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
