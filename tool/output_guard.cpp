// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "output_guard.h"

#include "image_backup.h"
#include "image_journal.h"
#include "quoted_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace varnel::tool {

bool SameFile(const QString& a, const QString& b) {  // NOLINT(bugprone-easily-swappable-parameters)
  struct stat first {};
  struct stat second {};
  if (::stat(QFile::encodeName(a).constData(), &first) != 0) return false;
  if (::stat(QFile::encodeName(b).constData(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

namespace {

QString Cleaned(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

}  // namespace

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): what is written, then what it must not be
QString OutputRefusal(const QString& output, const QString& image) {
  const struct {
    QString path;
    const char* what;
  } kept[] = {{image, "the image itself"},
              {BackupPathFor(image), "the image's backup"},
              {JournalPathFor(image), "the image's journal"}};
  for (const auto& [path, what] : kept) {
    // By name too: a backup not made yet must not become a CSV file.
    const QFileInfo info(output);
    const bool named = Cleaned(output) == Cleaned(path) ||
                       (info.isSymLink() && Cleaned(info.symLinkTarget()) == Cleaned(path));
    if (!named && !SameFile(output, path)) continue;
    return QStringLiteral("%1 is %2; give -o another file").arg(QuotedName(output), QLatin1String(what));
  }
  return {};
}

QString BacksUpAnImage(const QString& output) {
  for (const QLatin1StringView suffix : {QLatin1StringView(".bak"), QLatin1StringView("-journal")}) {
    if (!output.endsWith(suffix)) continue;
    const QString image = output.chopped(suffix.size());
    if (!QFileInfo(image).isFile()) continue;
    if (QString refusal = OutputRefusal(output, image); !refusal.isEmpty()) return refusal;
  }
  return {};
}

}  // namespace varnel::tool
