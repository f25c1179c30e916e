// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "patch_files.h"

#include "image_patch.h"
#include "quoted_name.h"
#include "rom_header.h"
#include "tool_streams.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>

namespace varnel::tool {
namespace {

// A literal-only BPS of the largest target, with room for its numbers and
// metadata: no patch worth reading is larger.
constexpr qint64 kLargestPatch = kLargestImage + 0x100000;

}  // namespace

std::optional<QByteArray> ReadImageFile(ToolIo& io, const Invocation& call, qsizetype operand) {
  const QString& path = call.operands[operand];
  if (IsStandardStream(path)) {
    Complain(io, call.command, ImageNotFromStream());
    return std::nullopt;
  }
  Result<QByteArray> bytes = ReadWholeFile(path);
  if (!bytes.ok()) {
    Complain(io, call.command, bytes.message());
    return std::nullopt;
  }
  return std::move(*bytes);
}

std::optional<QByteArray> ReadPatchFile(ToolIo& io, const Invocation& call, qsizetype operand) {
  const QString& path = call.operands[operand];
  QFile file(path);
  Result<QByteArray> bytes =
      file.open(QIODevice::ReadOnly) ? ReadAtMost(file, kLargestPatch + 1) : Fail(file.errorString());
  if (!bytes) {
    Complain(io, call.command, QStringLiteral("cannot read %1: %2").arg(QuotedName(path), bytes.message()));
    return std::nullopt;
  }
  if (bytes->size() > kLargestPatch) {
    Complain(io, call.command,
             QStringLiteral("%1 is larger than any patch of an image: more than %2 bytes")
                 .arg(QuotedName(path), CountText(kLargestPatch)));
    return std::nullopt;
  }
  return std::move(*bytes);
}

bool LooksLikePatchFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  return PatchFormatOf(file.read(8)).ok();
}

bool RefusedOutput(ToolIo& io, const Invocation& call) {
  const QString output = call.value(kOutputOption);
  if (IsStandardStream(output)) {
    Complain(io, call.command,
             QStringLiteral("give -o a file: an image or a patch is not written to standard output"));
    return true;
  }
  for (const QString& input : call.operands) {
    if (!SameFile(output, input)) continue;
    Complain(io, call.command,
             QStringLiteral("%1 is %2, which this command reads; give -o another file; nothing written")
                 .arg(QuotedName(output), QuotedName(input)));
    return true;
  }
  // An image's backup and journal are its way back: no output lands there.
  for (const QString& input : call.operands) {
    const QString refusal = OutputRefusal(output, input);
    if (refusal.isEmpty()) continue;
    Complain(io, call.command, refusal + QStringLiteral("; nothing written"));
    return true;
  }
  return false;
}

bool WriteOutputFile(ToolIo& io, const Invocation& call, const QByteArray& bytes) {
  if (RefusedOutput(io, call)) return false;
  const QString output = call.value(kOutputOption);
  QSaveFile file(output);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    Complain(
        io, call.command,
        QStringLiteral("cannot write %1: %2; nothing written").arg(QuotedName(output), file.errorString()));
    return false;
  }
  return true;
}

QString CountText(qint64 n) { return QLocale(QLocale::English).toString(n); }

}  // namespace varnel::tool
