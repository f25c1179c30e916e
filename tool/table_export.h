// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sheets as text: CSV (one sheet, a header row, LF line ends) and JSON (one
// object with an array of row objects per sheet, one row a line).

#include "table_sheets.h"

#include <QList>
#include <QString>

#include <optional>

namespace varnel::tool {

struct SheetValues {
  const Sheet* sheet;
  const TableValues* values;
  // Set: a last column, kOffsetColumn, gives each row's record as a file
  // offset of an image of this kind ("0xC4900").
  std::optional<HeaderKind> offsets = std::nullopt;
};

QString SheetCsv(const SheetValues& sheet);
QString SheetsJson(const QList<SheetValues>& sheets);

}  // namespace varnel::tool
