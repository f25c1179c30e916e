// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "record_table.h"

#include "open_image.h"

namespace varnel {

QString FieldSpec::controlName() const {
  return QStringLiteral("%1(%2)").arg(QLatin1String(control)).arg(index);
}

QString FieldSpec::offsetTip() const { return QStringLiteral("+%1").arg(index); }

std::optional<RomOffset> RecordTable::fieldStart(const FieldSpec& fieldSpec, int entry) const {
  const std::optional<RomOffset> start = records[std::size_t(fieldSpec.record)](entry);
  if (!start) return std::nullopt;
  return *start + std::uint32_t(fieldSpec.offset);
}

int RecordTable::fieldWithId(const QString& id) const {
  for (int f = 0; f < fieldCount(); ++f) {
    if (id == QLatin1String(field(f).id)) return f;
  }
  return -1;
}

TableValues::TableValues(const RecordTable& table)
    : fieldCount_(table.fields.size()), data_(std::size_t(table.entryCount) * table.fields.size()) {}

void ReadTable(RomImage& image, const RecordTable& table, TableValues& values) {
  ReadTableFrom(table, values, RomReader(image));
}

Result<TableValues> ReadTableValues(RomImage& image, const RecordTable& table) {
  TableValues values(table);
  ReadTable(image, table, values);
  if (!image.status().ok()) return Fail(image.status().message());
  return values;
}

Result<TableValues> LoadTable(const RecordTable& table, const ImageFile& file) {
  TableValues loaded(table);
  if (Status status =
          WithRomImage(file, table.imageEnd, [&](RomImage& rom) { ReadTable(rom, table, loaded); });
      !status.ok())
    return Fail(status.message());
  return loaded;
}

Result<TableValues> LoadTable(const RecordTable& table, OpenImage& image) {
  TableValues loaded(table);
  if (Status status = image.access(table.imageEnd, [&](RomImage& rom) { ReadTable(rom, table, loaded); });
      !status.ok()) {
    return Fail(status.message());
  }
  return loaded;
}

}  // namespace varnel
