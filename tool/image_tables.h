// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An image's tables read for reading only, and the changes between two sets
// of their values, as told to the user.
//
// The file is opened for reading only: export and diff work on read-only
// images, and import compares against what it read here.

#include "rom_header.h"
#include "table_sheets.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace varnel::tool {

class ImageTables {
 public:
  // Opens the file at `path` for reading only and reads its internal
  // header; the message names the file and the reason.
  Status read(const QString& path);
  // Takes `bytes`, a whole image made in memory (a patch applied), in place
  // of a file; `name` stands for it in messages.
  void take(const QString& name, QByteArray bytes);

  const QString& path() const { return name_; }
  const RomHeader& header() const { return header_; }
  // The image as this read opened it: writes keep its header kind.
  ImageFile file() const { return image_.file(); }

  // Reads every table the file is long enough for, then ends the read and
  // its lock: before a wait for other input, or a write to the same image.
  void readAllAndClose();

  // The stored values of `sheet`'s table, read on first use; a failure
  // says why when the file is too short for it or cannot be read.
  Result<const TableValues*> values(const Sheet& sheet);

 private:
  // `sheet`'s table as stored, from the file or from memory.
  Result<TableValues> readValues(const Sheet& sheet);
  qint64 size() const { return memory_ ? memory_->size() : image_.size(); }
  HeaderKind kind() const { return memory_ ? HeaderKindForSize(memory_->size()) : image_.header(); }

  RomImage image_;
  QString name_;
  std::optional<QByteArray> memory_;  // the image when it was taken, not read
  RomHeader header_;
  std::vector<std::optional<Result<TableValues>>> values_;  // by sheet, as read or why not
};

// One field whose value differs, in sheet terms.
struct SheetChange {
  const Sheet* sheet = nullptr;
  int row = 0;
  int column = 0;
  std::uint16_t before = 0;  // stored
  std::uint16_t after = 0;   // stored
};

// Every field of `sheet` whose value differs between `before` and `after`,
// in row order and, within a row, in column order.
QList<SheetChange> SheetChanges(const Sheet& sheet, const TableValues& before, const TableValues& after);

// "enemies 3 Gato hp: 1000 -> 1200", "money money: 10 -> 20".
QString ChangeLine(const SheetChange& change);

// That `path` with `header` does not look like the North American release,
// as a note for commands that only read; empty when it does.
QString ReleaseNote(const QString& path, const RomHeader& header);

}  // namespace varnel::tool
