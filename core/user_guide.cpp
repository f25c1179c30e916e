// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "user_guide.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace varnel {

QStringList UserGuideCandidates(const QString& programFolder) {
  // Looks in share/doc/varnel-suite one level above the program's folder, with the path cleaned;
  // the HTML guide comes before the Markdown one.
  const QDir doc(QDir::cleanPath(programFolder + QStringLiteral("/../share/doc/varnel-suite")));
  return {doc.filePath(QStringLiteral("user-guide.html")), doc.filePath(QStringLiteral("user-guide.md"))};
}

QString FindUserGuide(const QString& programFolder) {
  // An empty folder means the running program's own folder. The first candidate that is a readable
  // file wins, and the result is empty if there is none.
  const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
  for (const QString& candidate : UserGuideCandidates(folder)) {
    const QFileInfo info(candidate);
    if (info.isFile() && info.isReadable()) return candidate;
  }
  return {};
}

}  // namespace varnel
