// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_tables.h"

#include "quoted_name.h"

#include <algorithm>

namespace varnel::tool {

Status ImageTables::read(const QString& path) {
  path_ = path;
  values_.assign(std::size_t(Sheets().size()), std::nullopt);
  pages_.clear();
  readFailure_.clear();
  file_.close();
  file_.setFileName(path);
  if (Status opened = OpenImageForReading(file_); !opened.ok()) return opened;
  return ReadRomHeader(file_, header_);
}

std::uint8_t ImageTables::byteAt(qint64 fileOffset) {
  const qint64 start = fileOffset - fileOffset % kPageSize;
  auto page = pages_.find(start);
  if (page == pages_.end()) {
    const qint64 wanted = std::min(kPageSize, header_.fileSize - start);
    QByteArray bytes;
    if (file_.seek(start)) bytes = file_.read(wanted);
    if (bytes.size() != wanted) {
      if (readFailure_.isEmpty()) {
        readFailure_ = QStringLiteral("Cannot read %1: %2.")
                           .arg(QuotedName(path_), file_.error() != QFileDevice::NoError
                                                       ? file_.errorString()
                                                       : QStringLiteral("it became shorter"));
      }
      return 0;
    }
    page = pages_.emplace(start, std::move(bytes)).first;
  }
  return std::uint8_t(page->second[qsizetype(fileOffset - start)]);
}

const TableValues* ImageTables::values(const Sheet& sheet, QString* problem) {
  std::optional<TableValues>& values = values_[std::size_t(&sheet - Sheets().data())];
  if (values) return &*values;
  const HeaderKind kind = header_.kind;
  const qint64 needed = FileOffsetFor(sheet.table->imageEnd, kind);
  if (header_.fileSize < needed) {
    if (problem) {
      *problem =
          QStringLiteral("%1 is too short for the %2 table: it holds %3 bytes, and the table reaches %4")
              .arg(QuotedName(path_), sheet.name, HexNumber(header_.fileSize), HexNumber(needed));
    }
    return nullptr;
  }
  TableValues read(*sheet.table);
  ReadTableFrom(*sheet.table, read, [&](RomOffset at) { return byteAt(FileOffsetFor(at, kind)); });
  if (!readFailure_.isEmpty()) {
    if (problem) *problem = readFailure_;
    return nullptr;
  }
  values = std::move(read);
  return &*values;
}

QList<SheetChange> SheetChanges(const Sheet& sheet, const TableValues& before, const TableValues& after) {
  QList<SheetChange> changes;
  for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
    const SheetRow& row = sheet.rows[r];
    for (qsizetype c = 0; c < sheet.columns.size(); ++c) {
      if (sheet.columns[c].kind != ColumnKind::Value) continue;
      const std::optional<RomOffset> at = sheet.fieldStart(row, int(c));
      if (!at) continue;
      const FieldSpec& fieldSpec = sheet.fieldSpec(row, int(c));
      const auto field = std::size_t(row.field[c]);
      const std::uint16_t was = fieldSpec.storedFromShown(before.row(row.entry)[field]);
      const std::uint16_t now = fieldSpec.storedFromShown(after.row(row.entry)[field]);
      if (was == now) continue;
      changes.append({&sheet, int(r), int(c), fieldSpec.shownFromStored(was), fieldSpec.shownFromStored(now),
                      FieldChange{*at, &fieldSpec, was, now, row.title}});
    }
  }
  return changes;
}

QString ChangeLine(const SheetChange& change) {
  const Sheet& sheet = *change.sheet;
  QString line = sheet.name;
  if (const QString& title = sheet.rows[change.row].title; !title.isEmpty()) line += u' ' + title;
  return line + QStringLiteral(" %1: %2 -> %3")
                    .arg(sheet.columns[change.column].name)
                    .arg(change.before)
                    .arg(change.after);
}

QString ReleaseNote(const QString& path, const RomHeader& header) {
  const QStringList findings = ReleaseFindings(header);
  if (findings.isEmpty()) return {};
  return QStringLiteral(
             "note: %1 does not look like the North American release: %2; its values are read at that "
             "release's offsets")
      .arg(QuotedName(path), findings.join(QStringLiteral("; ")));
}

}  // namespace varnel::tool
