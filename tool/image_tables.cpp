// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_tables.h"

#include "quoted_name.h"

namespace varnel::tool {

Status ImageTables::read(const QString& path) {
  values_.assign(std::size_t(Sheets().size()), std::nullopt);
  name_ = path;
  memory_.reset();
  if (Status opened = OpenRomImageForReading(image_, path); !opened.ok()) return opened;
  Result<RomHeader> header = ReadRomHeader(image_);
  if (!header.ok()) return Fail(header.message());
  header_ = *header;
  return Status::Success();
}

void ImageTables::take(const QString& name, QByteArray bytes) {
  values_.assign(std::size_t(Sheets().size()), std::nullopt);
  name_ = name;
  header_ = RomHeaderOf(bytes);
  memory_ = std::move(bytes);
}

void ImageTables::readAllAndClose() {
  // A table the file is too short for says so when it is asked for.
  for (const Sheet& sheet : Sheets()) (void)values(sheet);
  (void)CloseRomImage(image_);
}

Result<TableValues> ImageTables::readValues(const Sheet& sheet) {
  if (!memory_) return ReadTableValues(image_, *sheet.table);
  TableValues values(*sheet.table);
  const HeaderKind header = kind();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(memory_->constData());
  ReadTableFrom(*sheet.table, values, [&](RomOffset at) { return bytes[FileOffsetFor(at, header)]; });
  return values;
}

Result<const TableValues*> ImageTables::values(const Sheet& sheet) {
  std::optional<Result<TableValues>>& values = values_[std::size_t(&sheet - Sheets().data())];
  if (!values) {
    const RomOffset end = sheet.table->imageEnd;
    if (FileOffsetFor(end, kind()) > size()) {
      values = Fail(
          QStringLiteral("%1 is too short for the %2 table: it holds %3 bytes, and the table reaches %4")
              .arg(QuotedName(path()), sheet.name, HexNumber(size()), HexNumber(FileOffsetFor(end, kind()))));
    } else {
      values = readValues(sheet);
    }
  }
  if (!values->ok()) return Fail(values->message());
  return &**values;
}

QList<SheetChange> SheetChanges(const Sheet& sheet, const TableValues& before, const TableValues& after) {
  QList<SheetChange> changes;
  for (qsizetype r = 0; r < sheet.rows.size(); ++r) {
    const SheetRow& row = sheet.rows[r];
    for (qsizetype c = 0; c < sheet.columns.size(); ++c) {
      if (sheet.columns[c].kind != ColumnKind::Value) continue;
      if (!sheet.fieldStart(row, int(c))) continue;
      const auto field = std::size_t(row.field[c]);
      const std::uint16_t was = before.row(row.entry)[field];
      const std::uint16_t now = after.row(row.entry)[field];
      if (was != now) changes.append({&sheet, int(r), int(c), was, now});
    }
  }
  return changes;
}

QString ChangeLine(const SheetChange& change) {
  const Sheet& sheet = *change.sheet;
  QString line = sheet.name;
  if (const QString& title = sheet.rows[change.row].title; !title.isEmpty()) line += u' ' + title;
  const FieldSpec& fieldSpec = sheet.fieldSpec(sheet.rows[change.row], change.column);
  return line + QStringLiteral(" %1: %2 -> %3")
                    .arg(sheet.columns[change.column].name, fieldSpec.shownText(change.before),
                         fieldSpec.shownText(change.after));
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
