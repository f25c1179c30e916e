// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which clean image is the original of which hack: named once per hack and
// kept in the settings under the hack's resolved path, so every name of the
// file finds it and the next run compares again.

#include <QString>

namespace varnel {

class ImageSession;

class OriginalChoices {
 public:
  // The settings file in the user's configuration folder
  // ($XDG_CONFIG_HOME/varnel/original-images.conf).
  static QString DefaultFile();
  explicit OriginalChoices(QString settingsFile = DefaultFile());

  // The original kept for `imagePath`; empty when none.
  QString forImage(const QString& imagePath) const;
  void remember(const QString& imagePath, const QString& originalPath);
  void forget(const QString& imagePath);

 private:
  QString file_;
};

// "Compare with the Original…": the file dialog in the open image's folder;
// the file chosen is opened as its original, and kept when taken. A refusal
// is told under `title` and changes nothing; Cancel changes nothing.
void ChooseOriginal(ImageSession& session, const QString& title);
// `--original FILE`: kept as the original of `imagePath` before the window
// opens its image (which then compares with it).
void RememberOriginal(const QString& imagePath, const QString& originalPath);

}  // namespace varnel
