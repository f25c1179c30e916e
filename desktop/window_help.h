// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Help in every window: F1 opens the installed user guide, and an About
// entry names the program, the suite's version, the licence and the image
// open now. Both are actions of the window, so a window without a menu bar
// offers them in its context menu, where later entries can join them.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace varnel {

// What the About entry says.
QString AboutText(const QString& program, const QString& imagePath, bool opensImages);

class WindowHelp : public QObject {
  Q_OBJECT
 public:
  struct Hooks {
    QString program;  // "Varnel": the title of its messages and the About entry
    // The open image's path; none for a program that opens no image.
    std::function<QString()> imagePath;
    // Shows a message with an OK button (the dialog seam, or the window's own).
    std::function<void(const QString& title, const QString& text)> tell;
    // Without it, only the guide (a window whose About lives elsewhere).
    bool about = true;
  };

  // Adds the actions to `window`; with `about`, right-clicks that no
  // control takes show them as the window's context menu.
  WindowHelp(QWidget* window, Hooks hooks);

  QAction* guideAction() const { return guide_; }  // "mnuguide", F1
  QAction* aboutAction() const { return about_; }  // "mnuabout"; null without `about`

  // Opens the guide through OpenUrl; says so when it is missing or the
  // desktop has no program for it.
  void showGuide();
  void showAbout();

 private:
  Hooks hooks_;
  QAction* guide_ = nullptr;
  QAction* about_ = nullptr;
};

}  // namespace varnel
