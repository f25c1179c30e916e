// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The data work of varnel-tool's table commands, each from the image file to
// its text: export of every table, import of a full export, diff of two images.
#include "enemy_records.h"
#include "image_tables.h"
#include "synthetic_image.h"
#include "table_export.h"
#include "table_import.h"

#include <benchmark/benchmark.h>

using namespace varnel;
using namespace varnel::tool;

namespace {

// Every table of the image at `path`, read as the commands read it.
QList<SheetValues> AllValues(ImageTables& image, const QString& path) {
  QList<SheetValues> values;
  if (!image.read(path).ok()) return values;
  for (const Sheet& sheet : Sheets()) {
    const Result<const TableValues*> read = image.values(sheet);
    values.append({&sheet, read.ok() ? *read : nullptr});
  }
  return values;
}

}  // namespace

static void BM_ExportAllTablesCsv(benchmark::State& state) {
  const testing::SyntheticImage image;
  for (auto _ : state) {
    ImageTables tables;
    qsizetype size = 0;
    for (const SheetValues& table : AllValues(tables, image.path())) size += SheetCsv(table).size();
    benchmark::DoNotOptimize(size);
  }
}
BENCHMARK(BM_ExportAllTablesCsv)->Unit(benchmark::kMillisecond);

static void BM_ExportAllTablesJson(benchmark::State& state) {
  const testing::SyntheticImage image;
  for (auto _ : state) {
    ImageTables tables;
    benchmark::DoNotOptimize(SheetsJson(AllValues(tables, image.path())).size());
  }
}
BENCHMARK(BM_ExportAllTablesJson)->Unit(benchmark::kMillisecond);

// Every cell of every table checked against the image; none changes.
static void BM_ImportFullExportCsv(benchmark::State& state) {
  const testing::SyntheticImage image;
  ImageTables exported;
  QList<std::pair<const Sheet*, QString>> files;
  for (const SheetValues& table : AllValues(exported, image.path()))
    files.append({table.sheet, SheetCsv(table)});
  for (auto _ : state) {
    ImageTables tables;
    if (!tables.read(image.path()).ok()) state.SkipWithError("read failed");
    ImportReader reader(tables);
    for (const auto& [sheet, text] : files) reader.readCsv(sheet->name, text, *sheet);
    if (!reader.problems().isEmpty() || !reader.changes().isEmpty())
      state.SkipWithError("not a clean import");
  }
}
BENCHMARK(BM_ImportFullExportCsv)->Unit(benchmark::kMillisecond);

static void BM_ImportFullExportJson(benchmark::State& state) {
  const testing::SyntheticImage image;
  ImageTables exported;
  const QString json = SheetsJson(AllValues(exported, image.path()));
  for (auto _ : state) {
    ImageTables tables;
    if (!tables.read(image.path()).ok()) state.SkipWithError("read failed");
    ImportReader reader(tables);
    reader.readJson(QStringLiteral("all.json"), json);
    if (!reader.problems().isEmpty() || !reader.changes().isEmpty())
      state.SkipWithError("not a clean import");
  }
}
BENCHMARK(BM_ImportFullExportJson)->Unit(benchmark::kMillisecond);

// Two images that differ in every enemy's HP.
static void BM_DiffTwoImages(benchmark::State& state) {
  const testing::SyntheticImage a;
  testing::SyntheticImage b;
  const FieldSpec& hp = EnemyFields[0];
  for (int enemy = 0; enemy < EnemyTable.entryCount; ++enemy)
    b.poke(EnemyTable.fieldStart(hp, enemy)->value, QByteArray(1, '\0'));
  for (auto _ : state) {
    ImageTables before;
    ImageTables after;
    const QList<SheetValues> was = AllValues(before, a.path());
    const QList<SheetValues> now = AllValues(after, b.path());
    qsizetype lines = 0;
    for (qsizetype t = 0; t < was.size(); ++t) {
      for (const SheetChange& change : SheetChanges(*was[t].sheet, *was[t].values, *now[t].values))
        lines += ChangeLine(change).size();
    }
    benchmark::DoNotOptimize(lines);
  }
}
BENCHMARK(BM_DiffTwoImages)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
