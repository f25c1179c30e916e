// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_export.h"

#include "csv.h"
#include "json_writer.h"
#include "rom_header.h"

namespace varnel::tool {
namespace {

// One cell of a row: a number, a text, or nothing (a field whose record the
// entry lacks).
struct Cell {
  enum Kind { Number, Text, Nothing } kind = Nothing;
  std::int32_t number = 0;
  QString text;
};

// A value cell's number as the editors show it.
std::int32_t ShownValue(const Sheet& sheet, const SheetRow& row, qsizetype column,
                        const TableValues& values) {
  const std::uint16_t stored = values.row(row.entry)[std::size_t(row.field[column])];
  return sheet.fieldSpec(row, int(column)).shownFromStored(stored);
}

QList<Cell> RowCells(const SheetValues& table, const SheetRow& row) {
  const Sheet& sheet = *table.sheet;
  const TableValues& values = *table.values;
  // A label may name the row's value (a slot's item): the first value column's.
  std::int32_t firstValue = 0;
  for (qsizetype c = 0; c < sheet.columns.size(); ++c) {
    if (sheet.columns[c].kind == ColumnKind::Value) {
      firstValue = ShownValue(sheet, row, c, values);
      break;
    }
  }
  QList<Cell> cells;
  cells.reserve(sheet.columns.size());
  qsizetype key = 0;
  for (qsizetype c = 0; c < sheet.columns.size(); ++c) {
    const SheetColumn& column = sheet.columns[c];
    switch (column.kind) {
      case ColumnKind::Key: cells.append({Cell::Number, row.key[key++], {}}); break;
      case ColumnKind::Label: cells.append({Cell::Text, 0, column.label(row, firstValue)}); break;
      case ColumnKind::Value:
        if (sheet.fieldStart(row, int(c)))
          cells.append({Cell::Number, ShownValue(sheet, row, c, values), {}});
        else
          cells.append(Cell{});
        break;
    }
  }
  if (table.offsets) {
    const std::optional<RomOffset> start = sheet.rowRecordStart(row);
    cells.append(start ? Cell{Cell::Text, 0, HexNumber(FileOffsetFor(*start, *table.offsets))} : Cell{});
  }
  return cells;
}

QStringList ColumnNames(const SheetValues& table) {
  QStringList names;
  for (const SheetColumn& column : table.sheet->columns) names << column.name;
  if (table.offsets) names << QString::fromUtf16(kOffsetColumn);
  return names;
}

}  // namespace

QString SheetCsv(const SheetValues& table) {
  QStringList names;
  for (const QString& name : ColumnNames(table)) names << CsvCell(name);
  QString text = names.join(u',') + u'\n';
  for (const SheetRow& row : table.sheet->rows) {
    QStringList cells;
    for (const Cell& cell : RowCells(table, row)) {
      switch (cell.kind) {
        case Cell::Number: cells << QString::number(cell.number); break;
        case Cell::Text: cells << CsvCell(cell.text); break;
        case Cell::Nothing: cells << QString(); break;
      }
    }
    text += cells.join(u',') + u'\n';
  }
  return text;
}

QString SheetsJson(const QList<SheetValues>& tables) {
  QString text = QStringLiteral("{\n");
  for (qsizetype t = 0; t < tables.size(); ++t) {
    const Sheet& sheet = *tables[t].sheet;
    const QStringList names = ColumnNames(tables[t]);
    text += QStringLiteral("  %1: [\n").arg(JsonString(sheet.name));
    for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
      const QList<Cell> cells = RowCells(tables[t], sheet.rows[r]);
      QStringList members;
      for (qsizetype c = 0; c < cells.size(); ++c) {
        QString value;
        switch (cells[c].kind) {
          case Cell::Number: value = QString::number(cells[c].number); break;
          case Cell::Text: value = JsonString(cells[c].text); break;
          case Cell::Nothing: value = QStringLiteral("null"); break;
        }
        members << JsonString(names[c]) + QStringLiteral(": ") + value;
      }
      text += QStringLiteral("    {") + members.join(QStringLiteral(", ")) + u'}';
      text += r + 1 < sheet.rows.size() ? QStringLiteral(",\n") : QStringLiteral("\n");
    }
    text += t + 1 < tables.size() ? QStringLiteral("  ],\n") : QStringLiteral("  ]\n");
  }
  return text + QStringLiteral("}\n");
}

}  // namespace varnel::tool
