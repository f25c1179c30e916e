// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "original_choice.h"

#include "dialogs.h"
#include "image_session.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariantMap>

namespace varnel {
namespace {

// Every choice lives in one map under this key, from the resolved hack path to the resolved
// original path.
const QString kKey = QStringLiteral("originals");
const QString kFilter = QStringLiteral("Snes Roms (*.smc *.SMC *.sfc *.SFC);;All files (*)");

// The resolved path, so that every name of a file finds its original.
QString KeptPath(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

}  // namespace

QString OriginalChoices::DefaultFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/varnel/original-images.conf");
}

OriginalChoices::OriginalChoices(QString settingsFile) : file_(std::move(settingsFile)) {}

QString OriginalChoices::forImage(const QString& imagePath) const {
  // Each call opens the settings file anew, so it reads what other OriginalChoices objects wrote.
  // A missing key or path gives an empty string.
  const QSettings settings(file_, QSettings::IniFormat);
  return settings.value(kKey).toMap().value(KeptPath(imagePath)).toString();
}

void OriginalChoices::remember(const QString& imagePath, const QString& originalPath) {
  QSettings settings(file_, QSettings::IniFormat);
  QVariantMap kept = settings.value(kKey).toMap();
  // Both paths are resolved, so the original is kept under its target even when it was chosen
  // through a link.
  kept.insert(KeptPath(imagePath), KeptPath(originalPath));
  settings.setValue(kKey, kept);
}

void OriginalChoices::forget(const QString& imagePath) {
  QSettings settings(file_, QSettings::IniFormat);
  QVariantMap kept = settings.value(kKey).toMap();
  // The file is written only when an entry was actually removed.
  if (kept.remove(KeptPath(imagePath)) > 0) settings.setValue(kKey, kept);
}

void ChooseOriginal(ImageSession& session, const QString& title) {
  const QString folder = QFileInfo(session.file().path).absolutePath();
  // The dialog starts in the open image's folder, where a clean copy is often kept.
  const QString chosen =
      CurrentDialogs().OpenFileIn(QStringLiteral("Choose the Original Image"), kFilter, folder);
  // An empty name means Cancel, and nothing changes.
  if (chosen.isEmpty()) return;
  const Status taken = session.setOriginal(chosen);
  if (!taken.ok()) {
    CurrentDialogs().Message(title, taken.message());
    return;
  }
  // The choice is stored only after setOriginal has accepted the file, so a refused file is never
  // kept.
  OriginalChoices().remember(session.file().path, chosen);
  if (!session.original()->checksumNote().isEmpty())
    CurrentDialogs().Message(title, session.original()->checksumNote());
}

// Only the choice is stored; the window's session opens it later through forImage.
void RememberOriginal(const QString& imagePath, const QString& originalPath) {
  OriginalChoices().remember(imagePath, originalPath);
}

}  // namespace varnel
