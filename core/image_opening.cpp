// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_opening.h"

#include "dialogs.h"
#include "rom_header.h"
#include "rom_image.h"

#include <QFileInfo>

namespace varnel {

bool CheckAndReportImage(const QString& path, RomOffset romEnd, const QString& title, const QString& note) {
  const RomStatus status = CheckRomImage(path, romEnd);
  if (!status.ok) {
    CurrentDialogs().Message(
        title, note.isEmpty() ? status.message : status.message + QStringLiteral("\n\n") + note);
    return false;
  }
  // The right file: any file long enough would take writes at this game's
  // offsets, so another game or release is named and must be confirmed.
  RomHeader header;
  if (const RomStatus read = ReadRomHeader(path, header); !read.ok) {
    CurrentDialogs().Message(title, read.message);
    return false;
  }
  const QStringList findings = ReleaseFindings(header);
  if (findings.isEmpty()) return true;
  const QString text = QStringLiteral(
                           "\"%1\" does not look like the North American release of Chrono Trigger, "
                           "whose offsets these editors use: %2.\n\nEditing it writes bytes at those fixed "
                           "offsets, where this file may hold something else.")
                           .arg(path, findings.join(QStringLiteral("; ")));
  return CurrentDialogs().Question(title, text, {QStringLiteral("Open Anyway"), QStringLiteral("Cancel")}) ==
         0;
}

std::optional<RomLocation> AcceptRomImage(const QString& path, RomOffset romEnd) {
  // Absolute, so that the message and every later bracket name one file
  // whatever the current directory.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  if (!CheckAndReportImage(absolute, romEnd, QStringLiteral("Open"))) return std::nullopt;
  return RomLocation::FromChosenFile(absolute);
}

}  // namespace varnel
