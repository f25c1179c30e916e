// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An image read once, whole, and the values of its tables; the changes
// between two sets of values, and how a change is told to the user.
//
// The file is read, never opened for writing: export and diff work on
// read-only images, and import compares against what it read here.

#include "apply_changes.h"
#include "rom_header.h"
#include "table_sheets.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace varnel::tool {

class ImageTables {
 public:
  // Reads the whole file at `path`; the message names it and the reason.
  RomStatus read(const QString& path);

  const QString& path() const { return path_; }
  const QByteArray& bytes() const { return bytes_; }
  const RomHeader& header() const { return header_; }

  // The values of `sheet`'s table as the editors show them, read on first
  // use; nullptr, with `problem` saying so, when the file is too short for it.
  const TableValues* values(const Sheet& sheet, QString* problem = nullptr);

 private:
  QString path_;
  QByteArray bytes_;
  RomHeader header_;
  std::vector<std::optional<TableValues>> values_;  // by sheet, as read
};

// One field whose value differs, in sheet terms, with the write that makes it.
struct FieldChange {
  const Sheet* sheet = nullptr;
  int row = 0;
  int column = 0;
  std::int32_t before = 0;  // as shown
  std::int32_t after = 0;   // as shown: what the stored value will show
  FieldWrite write;
};

// Every field of `sheet` whose stored value differs between `before` and
// `after`, in row order and, within a row, in column order.
QList<FieldChange> SheetChanges(const Sheet& sheet, const TableValues& before, const TableValues& after);

// "enemies 3 Gato hp: 1000 -> 1200", "money money: 10 -> 20".
QString ChangeLine(const FieldChange& change);

// That `path` with `header` does not look like the North American release,
// as a note for commands that only read; empty when it does.
QString ReleaseNote(const QString& path, const RomHeader& header);

}  // namespace varnel::tool
