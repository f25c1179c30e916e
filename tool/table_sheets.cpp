// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_sheets.h"

#include "character_records.h"
#include "enemy_records.h"
#include "item_catalogue.h"
#include "item_strength.h"
#include "shop_item_list.h"
#include "shop_table.h"

namespace varnel::tool {
namespace {

const QString kIndex = QStringLiteral("index");
const QString kName = QStringLiteral("name");

QString EnemyName(const SheetRow& row, std::int32_t) {
  return QString::fromLatin1(RosterEntry(row.entry).name);
}
QString EnemyPage(const SheetRow& row, std::int32_t) {
  return QString::fromLatin1(EraPageCaption(RosterEntry(row.entry).page));
}
QString CharacterLabel(const SheetRow& row, std::int32_t) {
  return QString::fromLatin1(CharacterName(row.entry));
}
QString StrengthItem(const SheetRow& row, std::int32_t) { return ItemName(row.entry); }
// Shop k is entry k - 1 of the shop table.
QString ShopLocation(const SheetRow& row, std::int32_t) { return FindShop(row.entry + 1)->captionText(); }
// The shop editor's own list: ids 232 and above have no name.
QString ShopItem(const SheetRow&, std::int32_t item) {
  static const QStringList names = ShopItemNames();
  return names.value(item);
}

// A row per entry: the index (unless the table has a single entry), the
// labels, then every field of the table in its own order.
Sheet EntrySheet(const RecordTable& table, const QList<SheetColumn>& labels, QStringList recordNames = {}) {
  Sheet sheet;
  sheet.name = QString::fromLatin1(table.name);
  sheet.table = &table;
  sheet.recordNames = std::move(recordNames);
  const bool keyed = table.entryCount > 1;
  if (keyed) sheet.columns.append({kIndex, ColumnKind::Key});
  sheet.columns += labels;
  const qsizetype firstField = sheet.columns.size();
  for (const FieldSpec& field : table.fields)
    sheet.columns.append({QString::fromLatin1(field.id), ColumnKind::Value});

  const int name = sheet.columnNamed(kName);
  for (int entry = 0; entry < table.entryCount; ++entry) {
    SheetRow row;
    row.entry = entry;
    row.field = QList<int>(sheet.columns.size(), -1);
    for (int f = 0; f < table.fieldCount(); ++f) row.field[firstField + f] = f;
    if (keyed) {
      row.key = {entry};
      row.title = QString::number(entry);
      const QString label = name >= 0 ? sheet.columns[name].label(row, 0) : QString();
      if (!label.isEmpty()) row.title += u' ' + label;
    }
    sheet.rows.append(row);
  }
  return sheet;
}

// A row per shop slot: shop, location, slot, item, item_name.
Sheet SlotSheet() {
  Sheet sheet;
  sheet.name = QString::fromLatin1(ShopSlotTable.name);
  sheet.table = &ShopSlotTable;
  sheet.shape = SheetShape::SlotRows;
  sheet.columns = {{QStringLiteral("shop"), ColumnKind::Key},
                   {QStringLiteral("location"), ColumnKind::Label, ShopLocation},
                   {QStringLiteral("slot"), ColumnKind::Key},
                   {QStringLiteral("item"), ColumnKind::Value},
                   {QStringLiteral("item_name"), ColumnKind::Label, ShopItem}};
  const int item = sheet.columnNamed(u"item");
  for (int entry = 0; entry < ShopSlotTable.entryCount; ++entry) {
    for (int f = 0; f < ShopSlotTable.fieldCount(); ++f) {
      if (!ShopSlotTable.fieldStart(ShopSlotTable.field(f), entry)) continue;
      SheetRow row;
      row.entry = entry;
      row.key = {entry + 1, f + 1};
      row.field = QList<int>(sheet.columns.size(), -1);
      row.field[item] = f;
      row.title = QStringLiteral("%1 slot %2").arg(entry + 1).arg(f + 1);
      sheet.rows.append(row);
    }
  }
  return sheet;
}

// The enemy records some entries lack, for messages about them; every
// entry has its stats record.
QStringList EnemyRecordNames() {
  QStringList names(2);
  names[kRewardsRecord] = QStringLiteral("rewards record");
  return names;
}

QString Range(qint64 first, qint64 last) { return QStringLiteral("(%1 to %2)").arg(first).arg(last); }

}  // namespace

std::optional<RomOffset> Sheet::rowRecordStart(const SheetRow& row) const {
  for (qsizetype c = 0; c < columns.size(); ++c) {
    if (columns[c].kind != ColumnKind::Value) continue;
    return table->records[std::size_t(fieldSpec(row, int(c)).record)](row.entry);
  }
  return std::nullopt;
}

int Sheet::columnNamed(QStringView name) const {
  for (qsizetype c = 0; c < columns.size(); ++c) {
    if (columns[c].name == name) return int(c);
  }
  return -1;
}

QList<int> Sheet::keyColumns() const {
  QList<int> keys;
  for (qsizetype c = 0; c < columns.size(); ++c) {
    if (columns[c].kind == ColumnKind::Key) keys.append(int(c));
  }
  return keys;
}

int Sheet::rowWithKey(std::span<const qint64> key, QString& problem, qsizetype& wrongKey,
                      std::span<const QString> given) const {
  const auto named = [&](std::size_t k) { return k < given.size() ? given[k] : QString::number(key[k]); };
  wrongKey = 0;
  if (shape == SheetShape::EntryRows) {
    if (key.empty()) return 0;  // the single entry
    if (key[0] >= 0 && key[0] < rows.size()) return int(key[0]);
    problem = QStringLiteral("no %1 %2 %3").arg(kIndex, named(0), Range(0, rows.size() - 1));
    return -1;
  }
  // Rows run shop by shop, slot by slot.
  const qint64 shop = key[0];
  const qint64 slot = key[1];
  if (shop < 1 || shop > table->entryCount) {
    problem = QStringLiteral("no shop %1 %2").arg(named(0), Range(1, table->entryCount));
    return -1;
  }
  int first = -1;
  int count = 0;
  for (qsizetype r = 0; r < rows.size(); ++r) {
    if (rows[r].key[0] != shop) continue;
    if (first < 0) first = int(r);
    ++count;
  }
  if (slot >= 1 && slot <= count) return first + int(slot) - 1;
  wrongKey = 1;
  problem = QStringLiteral("shop %1 has no slot %2 %3").arg(named(0), named(1), Range(1, count));
  return -1;
}

QString Sheet::keyText(const SheetRow& row) const {
  QStringList parts;
  const QList<int> keys = keyColumns();
  for (qsizetype k = 0; k < keys.size(); ++k) parts << columns[keys[k]].name << QString::number(row.key[k]);
  return parts.join(u' ');
}

const QList<Sheet>& Sheets() {
  static const QList<Sheet> sheets = {
      EntrySheet(
          EnemyTable,
          {{kName, ColumnKind::Label, EnemyName}, {QStringLiteral("page"), ColumnKind::Label, EnemyPage}},
          EnemyRecordNames()),
      EntrySheet(CharacterTable, {{kName, ColumnKind::Label, CharacterLabel}}),
      EntrySheet(MoneyTable, {}),
      EntrySheet(StrengthTable, {{kName, ColumnKind::Label, StrengthItem}}),
      SlotSheet(),
  };
  return sheets;
}

const Sheet* FindSheet(QStringView name) {
  for (const Sheet& sheet : Sheets()) {
    if (sheet.name == name) return &sheet;
  }
  return nullptr;
}

QString SheetNames() {
  QStringList names;
  for (const Sheet& sheet : Sheets()) names << sheet.name;
  return names.join(QStringLiteral(", "));
}

}  // namespace varnel::tool
