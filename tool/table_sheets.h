// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tables varnel-tool exports and imports, as sheets of rows and columns.
// A sheet only lays a record table out: which columns name a row, which are
// there to be read, and which field each value column holds. Offsets,
// widths and limits stay in the record tables.

#include "record_table.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>

namespace varnel::tool {

enum class ColumnKind : std::uint8_t {
  Key,    // names the row: index; shop and slot
  Label,  // for reading only, ignored by import: name, page, location, item_name
  Value,  // a field of the record table
};

struct SheetRow;

struct SheetColumn {
  QString name;
  ColumnKind kind;
  // A label's text for `row`, whose first value is `value` (a shop slot's
  // item names the item). Only for Label columns.
  QString (*label)(const SheetRow& row, std::int32_t value) = nullptr;
};

enum class SheetShape : std::uint8_t {
  EntryRows,  // a row per entry, a value column per field
  SlotRows,   // a row per field present in an entry: one per shop slot
};

struct SheetRow {
  int entry = 0;     // of the record table
  QList<int> key;    // one number per key column, in column order
  QList<int> field;  // per column: the record table's field, or -1
  QString title;     // how change lines name it: "3 Gato", "2 slot 5"
};

struct Sheet {
  QString name;  // "enemies"
  const RecordTable* table = nullptr;
  SheetShape shape = SheetShape::EntryRows;
  QList<SheetColumn> columns;  // in export order
  QList<SheetRow> rows;        // in export order
  // By FieldSpec::record, the name of a record some entries lack ("rewards
  // record"), for messages about them; empty for a record every entry has.
  QStringList recordNames;

  // The column called `name`, or -1.
  int columnNamed(QStringView name) const;
  QList<int> keyColumns() const;
  const FieldSpec& fieldSpec(const SheetRow& row, int column) const {
    return table->field(row.field[column]);
  }
  // Where the field of `row` in value column `column` lies; nullopt when the
  // row's entry lacks its record (its cell is empty).
  std::optional<RomOffset> fieldStart(const SheetRow& row, int column) const {
    return table->fieldStart(fieldSpec(row, column), row.entry);
  }
  // The row whose key is `key` (one number per key column), or -1 with
  // `problem` saying which number names nothing, "no index 194 (0 to 193)",
  // and `wrongKey` its place in `key`. `given`, when there, is the key as
  // the file writes it, for the message: a number too long to hold is named
  // as it was written.
  int rowWithKey(std::span<const qint64> key, QString& problem, qsizetype& wrongKey,
                 std::span<const QString> given = {}) const;
  // "index 3", "shop 2 slot 5", "" for the money.
  QString keyText(const SheetRow& row) const;
  // Where the record that holds `row`'s first value starts: an enemy's
  // stats, a character's block, a shop slot's byte.
  std::optional<RomOffset> rowRecordStart(const SheetRow& row) const;
};

// The column export --offsets adds, each row's record as a file offset;
// import passes over it.
inline constexpr char16_t kOffsetColumn[] = u"offset";

// Every sheet, in the order exports list them: enemies, characters, money,
// strength, shops.
const QList<Sheet>& Sheets();
// The sheet called `name`, or nullptr.
const Sheet* FindSheet(QStringView name);
// "enemies, characters, money, strength, shops".
QString SheetNames();

}  // namespace varnel::tool
