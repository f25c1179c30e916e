// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "original_summary.h"

#include "character_records.h"
#include "enemy_records.h"
#include "shop_table.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace varnel {
namespace {

// Pairs a table with the singular and plural nouns used for its count. The money table's nouns are
// empty because the count loop never prints that table.
struct Counted {
  const RecordTable* table;
  const char* one;
  const char* many;
};

}  // namespace

Result<QString> OriginalSummary(OpenImage& image, const OriginalImage& original) {
  const std::array<Counted, 4> counted = {{{&EnemyTable, "enemy", "enemies"},
                                           {&CharacterTable, "character", "characters"},
                                           {&ShopSlotTable, "shop", "shops"},
                                           {&MoneyTable, "", ""}}};
  RomOffset end;
  // Takes the largest imageEnd of the four tables, so a single access bracket covers every read.
  for (const Counted& c : counted) end = std::max(end, c.table->imageEnd);
  std::array<std::size_t, 4> differing{};
  Status read = image.access(end, [&](RomImage& rom) {
    for (std::size_t t = 0; t < counted.size(); ++t) {
      Result<TableValues> now = ReadTableValues(rom, *counted[t].table);
      // If a table fails to read, the lambda stops, and that table's count and all later counts
      // stay 0.
      if (!now.ok()) return;
      differing[t] = DifferingEntries(*now, original.values(*counted[t].table)).size();
    }
  });
  if (!read.ok()) return Fail(read.message());
  QStringList parts;
  // This stops before the last table, which is money. For example, counts {12, 1, 0, 0} give "12
  // enemies, 1 character, 0 shops differ from the original".
  for (std::size_t t = 0; t + 1 < counted.size(); ++t) {
    parts << QStringLiteral("%1 %2")
                 .arg(differing[t])
                 .arg(QLatin1String(differing[t] == 1 ? counted[t].one : counted[t].many));
  }
  // Money is only ever named, never counted.
  if (differing[3] > 0) parts << QStringLiteral("the money");
  if (std::all_of(differing.begin(), differing.end(), [](std::size_t n) { return n == 0; }))
    return QStringLiteral("Nothing differs from the original");
  return parts.join(QStringLiteral(", ")) + QStringLiteral(" differ from the original");
}

}  // namespace varnel
