// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "patch_view.h"

#include "patch_chain.h"
#include "patch_files.h"
#include "quoted_name.h"

namespace varnel::tool {

std::optional<PatchedImage> PatchInMemory(ToolIo& io, const Invocation& call, qsizetype operand,
                                          const QByteArray& image, ApplyOptions options) {
  // One patch is a run of one: read, named and applied as every run is.
  std::optional<PatchChain> chain =
      ApplyPatchChain(io, call.command, {call.operands[operand]}, image, options);
  if (!chain) return std::nullopt;
  return std::move(chain->total);
}

std::optional<PatchComparison> ComparePatch(ToolIo& io, const Invocation& call, ApplyOptions options) {
  std::optional<QByteArray> image = ReadImageFile(io, call, 0);
  if (!image) return std::nullopt;
  std::optional<PatchedImage> patched = PatchInMemory(io, call, 1, *image, options);
  if (!patched) return std::nullopt;
  PatchComparison comparison{std::move(*image), std::move(*patched), {}};
  // Only where the patch wrote can the two differ.
  const std::optional<std::vector<ByteSpan>>& touched = comparison.patched.touched;
  comparison.review = ReviewBytes(comparison.image, comparison.patched.bytes, touched ? &*touched : nullptr);
  return comparison;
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
