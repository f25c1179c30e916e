// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_title.h"

#include <QDir>
#include <QFileInfo>

namespace varnel {

QString ShownFolder(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  QString folder = QFileInfo(canonical.isEmpty() ? info.absoluteFilePath() : canonical).absolutePath();
  const QString home = QDir::homePath();
  if (folder == home) return QStringLiteral("~");
  if (folder.startsWith(home + u'/')) return u'~' + folder.mid(home.size());
  return folder;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): caption, then image, as the title shows them
QString WindowTitle(const QString& caption, const QString& imagePath) {
  if (imagePath.isEmpty()) return caption;
  return caption + QStringLiteral(" — ") + QFileInfo(imagePath).fileName();
}

}  // namespace varnel
