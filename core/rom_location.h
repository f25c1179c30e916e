// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the enemy and character editors find their image.

#include <QString>

namespace varnel {

// `stem` is the chosen file's full path without its four-character
// extension. The chosen file's own extension is kept, so a chosen
// "game.smc" is reopened as "game.smc" on a case-sensitive file system.
struct RomLocation {
  QString stem;
  QString extension = QStringLiteral(".SMC");

  QString imagePath() const { return stem + extension; }
  bool isEmpty() const { return stem.isEmpty(); }

  static RomLocation FromChosenFile(const QString& fullPath) {
    return {fullPath.chopped(qMin<qsizetype>(4, fullPath.size())), fullPath.right(4)};
  }
};

}  // namespace varnel
