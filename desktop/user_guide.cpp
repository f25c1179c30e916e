// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "user_guide.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace varnel {

QString UserGuidePath(const QString& programFolder) {
  // cleanPath folds the ".." step: "/opt/varnel/bin" gives
  // "/opt/varnel/share/doc/varnel-suite/user-guide.md".
  return QDir::cleanPath(programFolder + QStringLiteral("/../share/doc/varnel-suite/user-guide.md"));
}

QString FindUserGuide(const QString& programFolder) {
  const QString path =
      UserGuidePath(programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder);
  const QFileInfo info(path);
  // A directory, a missing file or an unreadable file at that path all give an empty string.
  return info.isFile() && info.isReadable() ? path : QString();
}

}  // namespace varnel
