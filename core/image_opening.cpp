// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_opening.h"

#include "dialogs.h"
#include "rom_image.h"

#include <QFileInfo>

namespace varnel {

bool CheckAndReportImage(const QString& path, RomOffset romEnd, const QString& title, const QString& note) {
  const RomStatus status = CheckRomImage(path, romEnd);
  if (status.ok) return true;
  CurrentDialogs().Message(title,
                           note.isEmpty() ? status.message : status.message + QStringLiteral("\n\n") + note);
  return false;
}

std::optional<RomLocation> AcceptRomImage(const QString& path, RomOffset romEnd) {
  // Absolute, so that the message and every later bracket name one file
  // whatever the current directory.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  if (!CheckAndReportImage(absolute, romEnd, QStringLiteral("Open"))) return std::nullopt;
  return RomLocation::FromChosenFile(absolute);
}

}  // namespace varnel
