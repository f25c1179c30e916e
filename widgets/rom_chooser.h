// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first window of the enemy and character editors: choose the image.

#include "rom_image.h"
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
// by a double-click on a file. Enter does what a double-click does: it
// enters a folder of Dir1 or opens the file of File1. A file dropped on the
// window opens as a double-click on it would. Every file goes through
// AcceptRomImage: a refused one is reported and the chooser stays open.
// Below them, when any are given, the recent images ("RecentList"): one
// click or Enter opens one.
class RomChooser : public QDialog {
  Q_OBJECT
 public:
  // `startFolder` empty: the program's current directory. `recent`: the
  // recent images to offer, newest first.
  explicit RomChooser(RomOffset romEnd, const QString& startFolder = QString(), QWidget* parent = nullptr,
                      const QStringList& recent = {});

  // Set once a file was chosen; empty after Cancel or the close box.
  const RomLocation& location() const { return location_; }

  // Runs the chooser modally, offering the recent images; nullopt when
  // nothing was chosen.
  static std::optional<RomLocation> Choose(RomOffset romEnd, const QString& startFolder = QString());

  // The full path of `fileName` in `folder`, with exactly one "/" between.
  static QString ChosenFilePath(const QString& folder, const QString& fileName);
  // The name patterns File1 lists, matched whatever the letter case.
  static QStringList FilePatterns();

  // The folder Dir1 and File1 show.
  QString folder() const { return folder_.absolutePath(); }
  void showFolder(const QString& path);

  // Opens `path` as the chosen image, as a double-click on it would.
  void chooseFile(const QString& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void enterDirectory(QListWidgetItem* item);
  void buildRecentList(const QStringList& recent);
  void openSelectedFile();

  QDir folder_;
  QListWidget* dirList_;
  QListWidget* fileList_;
  QListWidget* recentList_ = nullptr;
  QPushButton* cancel_;
  QPushButton* open_;
  RomLocation location_;
  RomOffset romEnd_;
};

// The start of Varnel and Varnel_Char: `file`, the command line's FILE, is
// opened directly when AcceptRomImage takes it. Otherwise (refused, or none
// given) the chooser runs: in `file` itself when it is a folder, else in the
// folder that holds it, else in `startFolder` (empty: the current one).
// The image opened joins the recent images.
std::optional<RomLocation> ChooseImage(const QString& file, RomOffset romEnd,
                                       const QString& startFolder = QString());

}  // namespace varnel
