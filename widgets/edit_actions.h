// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Undo and Redo of a window's writes: Ctrl+Z, and Ctrl+Shift+Z or Ctrl+Y,
// enabled only when the open image's history has a step that way, and
// named after it ("Undo HP of Gato"). While a text field has the focus the
// keys are the window's too: what is typed is committed first, as a click
// would, and so undone with the rest; with nothing to step, the field's
// own undo of typing has them.

#include "image_session.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace varnel {

class EditActions : public QObject {
  Q_OBJECT
 public:
  struct Hooks {
    QString title;                  // of questions and failure reports
    std::function<bool()> settle;   // commits what the window shows; false: no step
    std::function<void(int)> show;  // after a step: reload, show the step's record (-1: the shown one)
  };

  // Adds "mnuundo" and "mnuredo" to `window`'s actions; the text fields the
  // window has by now leave it the keys.
  EditActions(QWidget* window, Hooks hooks);

  QAction* undoAction() const { return undo_; }
  QAction* redoAction() const { return redo_; }

  // The image whose history the actions step from now on; none (or one
  // that is lost) disables them.
  void follow(ImageSession* session);

  // One step back or forward.
  void undo() { step(true); }
  void redo() { step(false); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void step(bool back);
  void refresh();

  Hooks hooks_;
  QAction* undo_;
  QAction* redo_;
  QPointer<ImageSession> session_;
};

}  // namespace varnel
