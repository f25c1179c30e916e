// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "recent_images.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace varnel {
namespace {

const QString kKey = QStringLiteral("images");

}  // namespace

RecentImages::RecentImages(QString settingsFile) : file_(std::move(settingsFile)) {}

QString RecentImages::DefaultFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/varnel/recent-images.conf");
}

QStringList RecentImages::stored() const {
  const QSettings settings(file_, QSettings::IniFormat);
  return settings.value(kKey).toStringList();
}

QStringList RecentImages::list() const {
  QStringList shown;
  for (const QString& path : stored()) {
    if (QFileInfo(path).isFile()) shown << path;
  }
  return shown;
}

void RecentImages::add(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  const QString kept = canonical.isEmpty() ? info.absoluteFilePath() : canonical;
  QStringList paths = stored();
  // Opened again, the newest: the list stands, and a start-up does not wait
  // for the disk.
  if (!paths.isEmpty() && paths.first() == kept) return;
  paths.removeAll(kept);
  paths.prepend(kept);
  // A file now missing may be on a disk not mounted: it keeps its place
  // among the ten, only hidden.
  if (paths.size() > kMost) paths.resize(kMost);
  QSettings settings(file_, QSettings::IniFormat);
  settings.setValue(kKey, paths);
}

}  // namespace varnel
