// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "patch_view.h"

#include "patch_files.h"
#include "quoted_name.h"
#include "table_sheets.h"

#include <algorithm>
#include <vector>

namespace varnel::tool {
namespace {

// Adds to `changed` the file offset of every byte of every field of `table`
// that differs between `before` and `after`, two images of `kind`.
void ChangedTableBytes(const RecordTable& table, HeaderKind kind, QByteArrayView before, QByteArrayView after,
                       std::vector<qint64>& changed) {
  const qsizetype common = std::min(before.size(), after.size());
  for (int entry = 0; entry < table.entryCount; ++entry) {
    for (const FieldSpec& field : table.fields) {
      const std::optional<RomOffset> start = table.fieldStart(field, entry);
      if (!start) continue;
      const std::uint32_t width = field.width == FieldWidth::Word ? 2 : 1;
      for (std::uint32_t k = 0; k < width; ++k) {
        const qint64 at = FileOffsetFor(*start + k, kind);
        if (at >= 0 && at < common && before[at] != after[at]) changed.push_back(at);
      }
    }
  }
}

}  // namespace

std::optional<PatchedImage> PatchInMemory(ToolIo& io, const Invocation& call, qsizetype operand,
                                          const QByteArray& image, ApplyOptions options) {
  const std::optional<QByteArray> bytes = ReadPatchFile(io, call, operand);
  if (!bytes) return std::nullopt;
  const Result<Patch> patch = ReadPatch(*bytes);
  if (!patch.ok()) {
    Complain(io, call.command,
             QStringLiteral("%1: %2").arg(ShownName(call.operands[operand]), patch.message()));
    return std::nullopt;
  }
  Result<PatchedImage> patched = ApplyPatch(*patch, image, options);
  if (!patched.ok()) {
    Complain(io, call.command,
             QStringLiteral("%1: %2").arg(ShownName(call.operands[operand]), patched.message()));
    return std::nullopt;
  }
  return std::move(*patched);
}

std::optional<PatchComparison> ComparePatch(ToolIo& io, const Invocation& call, ApplyOptions options) {
  std::optional<QByteArray> image = ReadImageFile(io, call, 0);
  if (!image) return std::nullopt;
  std::optional<PatchedImage> patched = PatchInMemory(io, call, 1, *image, options);
  if (!patched) return std::nullopt;
  PatchComparison comparison{std::move(*image), std::move(*patched), 0};
  comparison.outsideTables = BytesOutsideTables(comparison.image, comparison.patched.bytes);
  return comparison;
}

qint64 BytesOutsideTables(QByteArrayView before, QByteArrayView after) {
  const qsizetype common = std::min(before.size(), after.size());
  const qint64 changed = ChangedByteCount(before, after) + std::max(before.size(), after.size()) - common;
  // Few bytes change in the tables; tables may share a byte, counted once.
  std::vector<qint64> inTables;
  const HeaderKind kind = HeaderKindForSize(after.size());
  for (const Sheet& sheet : Sheets()) ChangedTableBytes(*sheet.table, kind, before, after, inTables);
  std::sort(inTables.begin(), inTables.end());
  return changed - (std::unique(inTables.begin(), inTables.end()) - inTables.begin());
}

QString OutsideTablesLine(qint64 count) {
  if (count == 0) return {};
  return QStringLiteral("%1 %2 changed outside the tables: code, graphics or text")
      .arg(CountText(count), count == 1 ? QStringLiteral("byte") : QStringLiteral("bytes"));
}

QStringList MetadataLines(const QString& metadata, qint64 leftOut) {
  QStringList lines;
  if (metadata.isEmpty()) return lines;
  for (QString line : metadata.split(u'\n')) {
    if (line.endsWith(u'\r')) line.chop(1);
    lines << (lines.isEmpty() ? QStringLiteral("metadata: ") : QStringLiteral("  ")) +
                 EscapedText(line, QChar(u'\0'));
  }
  if (leftOut > 0) {
    lines << QStringLiteral("  … %1 %2 more")
                 .arg(CountText(leftOut), leftOut == 1 ? QStringLiteral("byte") : QStringLiteral("bytes"));
  }
  return lines;
}

}  // namespace varnel::tool
