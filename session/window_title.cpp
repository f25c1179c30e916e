// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_title.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>

namespace varnel {
namespace {

const QString kGroup = QStringLiteral("open");

bool ProcessRuns(qint64 pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno == EPERM); }

QString Absolute(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

}  // namespace

QString ShownFolder(const QString& path) {
  QString folder = QFileInfo(Absolute(path)).absolutePath();
  const QString home = QDir::homePath();
  if (folder == home) return QStringLiteral("~");
  if (folder.startsWith(home + u'/')) return u'~' + folder.mid(home.size());
  return folder;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): caption, then image, as the title shows them
QString WindowTitle(const QString& caption, const QString& imagePath, const QStringList& othersOpen) {
  if (imagePath.isEmpty()) return caption;
  const QString own = Absolute(imagePath);
  const QString name = QFileInfo(own).fileName();
  QString title = caption + QStringLiteral(" — ") + name;
  for (const QString& other : othersOpen) {
    const QString absolute = Absolute(other);
    if (absolute != own && QFileInfo(absolute).fileName() == name)
      return title + QStringLiteral(" (%1)").arg(ShownFolder(own));
  }
  return title;
}

OpenImages::OpenImages(QString settingsFile) : file_(std::move(settingsFile)) {}

QString OpenImages::DefaultFile() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  return folder + QStringLiteral("/varnel-open-images.conf");
}

void OpenImages::setOwn(const QString& path) {
  QSettings settings(file_, QSettings::IniFormat);
  settings.beginGroup(kGroup);
  const QString own = QString::number(QCoreApplication::applicationPid());
  if (path.isEmpty()) {
    settings.remove(own);
  } else {
    settings.setValue(own, Absolute(path));
  }
}

QStringList OpenImages::others() const {
  QSettings settings(file_, QSettings::IniFormat);
  settings.beginGroup(kGroup);
  const qint64 own = QCoreApplication::applicationPid();
  QStringList paths;
  for (const QString& key : settings.childKeys()) {
    const qint64 pid = key.toLongLong();
    if (pid == own) continue;
    if (!ProcessRuns(pid)) {
      settings.remove(key);
      continue;
    }
    paths << settings.value(key).toString();
  }
  return paths;
}

}  // namespace varnel
