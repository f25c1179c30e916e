// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Undo and Redo of a window's writes: Ctrl+Z, and Ctrl+Shift+Z or Ctrl+Y,
// even while a field has the focus (the field's own undo of typing gives
// way: what is typed is committed first, as a click would, and so undone
// with the rest). Each step goes through the image's ChangeHistory.

#include "rom_image.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace varnel {

class EditActions : public QObject {
  Q_OBJECT
 public:
  struct Hooks {
    QString title;                     // of questions and failure reports
    std::function<ImageFile()> image;  // the open image; an empty path: none
    std::function<bool()> settle;      // commits what the window shows; false: no step
    std::function<void(int)> show;     // after a step: reload, show the step's record (-1: the shown one)
  };

  // Adds "mnuundo" and "mnuredo" to `window`'s actions.
  EditActions(QWidget* window, Hooks hooks);

  QAction* undoAction() const { return undo_; }
  QAction* redoAction() const { return redo_; }

  // One step back or forward; nothing (a beep) when there is none.
  void undo() { step(true); }
  void redo() { step(false); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void step(bool back);

  QWidget* window_;
  Hooks hooks_;
  QAction* undo_;
  QAction* redo_;
};

}  // namespace varnel
