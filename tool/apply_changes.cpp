// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "apply_changes.h"

#include "rom_header.h"

#include <algorithm>

namespace varnel::tool {
namespace {

std::uint16_t ReadField(RomImage& image, const FieldWrite& write) {
  return write.width == FieldWidth::Word ? ReadRomWord(image, write.at) : ReadRomByte(image, write.at);
}

}  // namespace

RomStatus ApplyChanges(const QString& path, std::span<const FieldWrite> writes) {
  if (writes.empty()) return RomStatus::Success();
  RomOffset end;
  for (const FieldWrite& write : writes) end = std::max(end, write.at + std::uint32_t(write.width));

  QString moved;
  RomStatus status = WithRomImage(path, end, [&](RomImage& image) {
    for (const FieldWrite& write : writes) {
      const std::uint16_t now = ReadField(image, write);
      if (now == write.before) continue;
      moved = QStringLiteral("\"%1\" changed since it was read (%2 holds %3, not %4); nothing written.")
                  .arg(path, HexNumber(FileOffsetFor(write.at, image.header())), QString::number(now),
                       QString::number(write.before));
      return;
    }
    for (const FieldWrite& write : writes) {
      if (write.width == FieldWidth::Word)
        WriteRomWord(image, write.at, write.after);
      else
        WriteRomByte(image, write.at, std::uint8_t(write.after));
    }
  });
  if (status.ok && !moved.isEmpty()) return RomStatus::Failure(moved);
  return status;
}

QString ReleaseRefusal(const QString& path, const RomHeader& header, bool force) {
  const QStringList findings = ReleaseFindings(header);
  if (findings.isEmpty() || force) return {};
  return QStringLiteral(
             "\"%1\" does not look like the North American release, the one whose offsets this tool writes "
             "at: "
             "%2. Nothing written; --force writes anyway.")
      .arg(path, findings.join(QStringLiteral("; ")));
}

}  // namespace varnel::tool
