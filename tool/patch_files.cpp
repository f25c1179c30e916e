// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "patch_files.h"

#include "file_descriptor.h"
#include "image_patch.h"
#include "output_place.h"
#include "quoted_name.h"
#include "rom_header.h"
#include "tool_streams.h"

#include <QLocale>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <span>

#include <fcntl.h>
#include <sys/stat.h>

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
  Result<QByteArray> bytes = ReadPatchBytes(io, path, PatchName(path));
  if (!bytes) {
    Complain(io, call.command, bytes.message());
    return std::nullopt;
  }
  return std::move(*bytes);
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the file, then what messages call it
Result<QByteArray> ReadPatchBytes(ToolIo& io, const QString& path, const QString& name) {
  const bool input = IsStandardStream(path);
  if (input && !io.readInputBytes)
    return Fail(QStringLiteral("cannot read %1: nothing reads it here").arg(name));
  Result<QByteArray> bytes =
      input ? io.readInputBytes(kLargestPatch + 1) : ReadNamedAtMost(path, kLargestPatch + 1);
  if (!bytes) return Fail(QStringLiteral("cannot read %1: %2").arg(name, bytes.message()));
  if (bytes->size() > kLargestPatch) {
    return Fail(QStringLiteral("%1 is larger than any patch of an image: more than %2 bytes")
                    .arg(name, CountText(kLargestPatch)));
  }
  return bytes;
}

QString PatchName(const QString& path) {
  return IsStandardStream(path) ? StandardInputName() : QuotedName(path);
}

bool LooksLikePatchFile(const QString& path) {
  // Only a file is looked into: a stream's first bytes, once read, are gone
  // for the read that follows, and a FIFO may have no writer.
  const FileDescriptor file(path, O_RDONLY);
  struct stat st {};
  if (!file.isOpen() || file.status(st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::array<std::uint8_t, 8> start{};
  const qint64 length = std::min<qint64>(st.st_size, start.size());
  if (file.readAt(0, std::span(start).first(std::size_t(length))) != 0) return false;
  return PatchFormatOf(QByteArrayView(start.data(), length)).ok();
}

bool RefusedOutput(ToolIo& io, const Invocation& call) {
  const QString output = call.value(kOutputOption);
  if (IsStandardStream(output)) {
    Complain(io, call.command,
             QStringLiteral("give -o a file: an image or a patch is not written to standard output"));
    return true;
  }
  for (const QString& input : call.operands) {
    // "-" is standard input here, whatever a file called "-" holds.
    if (IsStandardStream(input) || !SameFile(output, input)) continue;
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
  const OutputPlace place = PlaceOutput(output, OutputContent::Bytes);
  if (!place.refusal.isEmpty()) {
    Complain(io, call.command, place.refusal + QStringLiteral("; nothing written"));
    return false;
  }
  if (place.stream.isOpen()) {
    // A stream cannot be written whole or not at all: what went in is gone.
    if (const int error = WriteInto(place.stream, bytes); error != 0) {
      Complain(io, call.command,
               QStringLiteral("cannot write %1: %2").arg(QuotedName(output), SystemReason(error)));
      return false;
    }
    return true;
  }
  QSaveFile file(place.file);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    Complain(
        io, call.command,
        QStringLiteral("cannot write %1: %2; nothing written").arg(QuotedName(output), file.errorString()));
    return false;
  }
  return true;
}

bool SaysWhatItWrote(const Invocation& call) { return !IsOwnStandardOutput(call.value(kOutputOption)); }

QString CountText(qint64 n) { return QLocale(QLocale::English).toString(n); }

}  // namespace varnel::tool
