// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_opening.h"

#include "dialogs.h"
#include "image_open.h"
#include "quoted_name.h"
#include "rom_header.h"
#include "rom_image.h"

#include <QFileInfo>

namespace varnel {

std::optional<ImageFile> CheckAndReportImage(const QString& path, RomOffset romEnd, const QString& title,
                                             const QString& note) {
  const auto refuse = [&](const QString& message) {
    CurrentDialogs().Message(title, note.isEmpty() ? message : message + QStringLiteral("\n\n") + note);
    return std::nullopt;
  };
  if (const Status status = CheckRomImage(path, romEnd); !status.ok()) return refuse(status.message());
  // A change a killed program left half made is undone before anything is read.
  const Result<JournalRecovery> recovered = RecoverImage(path);
  if (!recovered.ok()) return refuse(recovered.message());
  if (!recovered->text.isEmpty()) CurrentDialogs().Message(title, recovered->text);
  // The right file: any file long enough would take writes at this game's
  // offsets, so another game or release is named and must be confirmed.
  const Result<RomHeader> header = ReadRomHeader(path);
  if (!header.ok()) return refuse(header.message());
  const ImageFile image{path, header->kind};
  const QStringList findings = ReleaseFindings(*header);
  if (findings.isEmpty()) return image;
  const QString text = QStringLiteral(
                           "%1 does not look like the North American release of Chrono Trigger, "
                           "whose offsets these editors use: %2.\n\nEditing it writes bytes at those fixed "
                           "offsets, where this file may hold something else.")
                           .arg(QuotedName(path), findings.join(QStringLiteral("; ")));
  if (CurrentDialogs().Question(title, text, {QStringLiteral("Open Anyway"), QStringLiteral("Cancel")}, 1) !=
      0) {
    return std::nullopt;
  }
  return image;
}

std::optional<RomLocation> AcceptRomImage(const QString& path, RomOffset romEnd) {
  // Absolute, so that the message and every later bracket name one file
  // whatever the current directory.
  const QString absolute = QFileInfo(path).absoluteFilePath();
  const std::optional<ImageFile> image = CheckAndReportImage(absolute, romEnd, QStringLiteral("Open"));
  if (!image) return std::nullopt;
  return RomLocation::ForImage(*image);
}

}  // namespace varnel
