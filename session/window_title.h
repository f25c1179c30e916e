// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which image a window has open, in its title bar as desktops show it: the
// caption, then the file name; the folder too when another running program
// of the suite has an image of the same name from another folder open.

#include <QString>
#include <QStringList>

namespace varnel {

// "Varnel — game.smc", or "Varnel — game.smc (~/roms/test)" when one of
// `othersOpen` has the same file name in another folder; just `caption`
// without an image.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): caption, then image, as the title shows them
QString WindowTitle(const QString& caption, const QString& imagePath, const QStringList& othersOpen);

// The folder of `path` as a title shows it: the home folder as "~".
QString ShownFolder(const QString& path);

// The images open in the suite's running programs, one per process, kept in
// a small settings file every program reads: how a title knows that another
// window has an image of the same name.
class OpenImages {
 public:
  explicit OpenImages(QString settingsFile = DefaultFile());

  // This process has `path` open now (empty: none).
  void setOwn(const QString& path);
  // The images other running processes have open; entries of processes
  // that ended are dropped.
  QStringList others() const;

  const QString& file() const { return file_; }
  // In the user's runtime folder, or the temporary one.
  static QString DefaultFile();

 private:
  QString file_;
};

}  // namespace varnel
