// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "patch_chain.h"

#include "patch_files.h"
#include "quoted_name.h"
#include "tool_streams.h"

namespace varnel::tool {
namespace {

// Where a message names patch `index`: as the operand reads, then its place
// when the run has more than one, so one patch reads as it always has.
QString Label(const QString& name, qsizetype index, qsizetype count) {
  if (count == 1) return name;
  return QStringLiteral("%1 (patch %2 of %3)").arg(name).arg(index + 1).arg(count);
}

QString ShownPatch(const QString& path) {
  return IsStandardStream(path) ? StandardInputName() : ShownName(path);
}

QString Bytes(qint64 n) {
  return CountText(n) + (n == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));
}

}  // namespace

std::optional<PatchChain> ApplyPatchChain(ToolIo& io, const QString& command, const QStringList& paths,
                                          const QByteArray& image, const ApplyOptions& options) {
  PatchChain chain;
  QByteArray current = image;  // shared, not copied
  // Where any step wrote, while every step says so and keeps the size.
  std::optional<std::vector<ByteSpan>> touched(std::in_place);
  const qsizetype count = paths.size();
  for (qsizetype i = 0; i < count; ++i) {
    const QString& path = paths[i];
    const Result<QByteArray> bytes = ReadPatchBytes(io, path, Label(PatchName(path), i, count));
    if (!bytes) {
      Complain(io, command, bytes.message());
      return std::nullopt;
    }
    const QString shown = Label(ShownPatch(path), i, count);
    const Result<Patch> patch = ReadPatch(*bytes);
    if (!patch) {
      Complain(io, command, QStringLiteral("%1: %2").arg(shown, patch.message()));
      return std::nullopt;
    }
    Result<PatchedImage> patched = ApplyPatch(*patch, current, options);
    if (!patched) {
      Complain(io, command, QStringLiteral("%1: %2").arg(shown, patched.message()));
      return std::nullopt;
    }
    // A run of one says its count once, from the total: the count is a
    // compare of two whole images.
    const qint64 changed = count > 1 ? patched->changedCount() : 0;
    chain.steps.push_back({path, patched->resized, patched->bytes.size(), changed});
    if (touched && patched->touched)
      touched->insert(touched->end(), patched->touched->begin(), patched->touched->end());
    else
      touched.reset();
    current = patched->bytes;
    chain.total = std::move(*patched);
  }
  if (touched) MergeSpans(*touched);
  // Measured from the image as read, so the run writes in place as one patch would.
  chain.total.image = image;
  chain.total.resized = chain.total.bytes.size() != image.size();
  chain.total.touched = chain.total.resized ? std::nullopt : std::move(touched);
  return chain;
}

QStringList StepLines(const PatchChain& chain) {
  QStringList lines;
  const auto count = qsizetype(chain.steps.size());
  for (qsizetype i = 0; i < count; ++i) {
    const ChainStep& step = chain.steps[std::size_t(i)];
    const qint64 changed = count == 1 ? chain.total.changedCount() : step.changed;
    lines << QStringLiteral("%1: %2").arg(Label(ShownPatch(step.path), i, count),
                                          step.resized ? Bytes(step.size) + QStringLiteral(" long now")
                                                       : Bytes(changed) + QStringLiteral(" changed"));
  }
  return lines;
}

}  // namespace varnel::tool
