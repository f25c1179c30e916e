// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the enemy and character editors find their image.

#include "rom_image.h"

#include <QString>

namespace varnel {

// `stem` is the chosen file's full path without its four-character
// extension. The chosen file's own extension is kept, so a chosen
// "game.smc" is reopened as "game.smc" on a case-sensitive file system.
// The header kind is decided when the file is chosen and kept for the run.
struct RomLocation {
  QString stem;
  QString extension = QStringLiteral(".SMC");
  HeaderKind header = HeaderKind::Copier;

  QString imagePath() const { return stem + extension; }
  ImageFile file() const { return {imagePath(), header}; }
  bool isEmpty() const { return stem.isEmpty(); }

  // An image as it was opened, its header kind included.
  static RomLocation ForImage(const ImageFile& image) {
    return {image.path.chopped(qMin<qsizetype>(4, image.path.size())), image.path.right(4), image.header};
  }
  // The chosen file as it is now: its size decides the header kind.
  static RomLocation FromChosenFile(const QString& fullPath) { return ForImage(ImageFile::At(fullPath)); }
};

}  // namespace varnel
