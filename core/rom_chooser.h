// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first window of the enemy and character editors: choose the image.

#include "rom_location.h"

#include <QDialog>
#include <QDir>

#include <cstdint>
#include <optional>

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace varnel {

// Window "CF1", caption "Open": directory list Dir1 and file list File1
// side by side, "CANCEL" (Command1(0)), a hidden "OPEN" (Command1(1)) run
// by a double-click on a file. A file that fails CheckRomImage for `romEnd`
// is reported through the dialog seam and the chooser stays open.
class RomChooser : public QDialog {
  Q_OBJECT
 public:
  // `startFolder` empty: the program's current directory.
  explicit RomChooser(std::uint32_t romEnd, const QString& startFolder = QString(),
                      QWidget* parent = nullptr);

  // Set once a file was chosen; empty after Cancel or the close box.
  const RomLocation& location() const { return location_; }

  // Runs the chooser modally; nullopt when nothing was chosen.
  static std::optional<RomLocation> Choose(std::uint32_t romEnd, const QString& startFolder = QString());

  // The full path of `fileName` in `folder`, with exactly one "/" between.
  static QString ChosenFilePath(const QString& folder, const QString& fileName);
  // The name patterns File1 lists, matched whatever the letter case.
  static QStringList FilePatterns();

  // The folder Dir1 and File1 show.
  QString folder() const { return folder_.absolutePath(); }
  void showFolder(const QString& path);

 private:
  void enterDirectory(QListWidgetItem* item);
  void openSelectedFile();

  QDir folder_;
  QListWidget* dirList_;
  QListWidget* fileList_;
  QPushButton* cancel_;
  QPushButton* open_;
  RomLocation location_;
  std::uint32_t romEnd_;
};

}  // namespace varnel
