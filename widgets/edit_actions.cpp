// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit_actions.h"

#include "change_history.h"
#include "dialogs.h"
#include "guard_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace varnel {
namespace {

bool IsUndoOrRedo(const QKeyEvent* key) {
  const QKeyCombination combination = key->keyCombination();
  const QKeySequence pressed(combination);
  return key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
         pressed == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) ||
         pressed == QKeySequence(Qt::CTRL | Qt::Key_Y);
}

}  // namespace

EditActions::EditActions(QWidget* window, Hooks hooks)
    : QObject(window),
      window_(window),
      hooks_(std::move(hooks)),
      undo_(new QAction(QStringLiteral("&Undo"), window)),
      redo_(new QAction(QStringLiteral("&Redo"), window)) {
  undo_->setObjectName(QStringLiteral("mnuundo"));
  undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  redo_->setObjectName(QStringLiteral("mnuredo"));
  redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  for (QAction* action : {undo_, redo_}) {
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
  }
  connect(undo_, &QAction::triggered, this, &EditActions::undo);
  connect(redo_, &QAction::triggered, this, &EditActions::redo);
  qApp->installEventFilter(this);
}

bool EditActions::eventFilter(QObject* watched, QEvent* event) {
  // A line edit claims Ctrl+Z for its own undo of typing; in these windows
  // the keys belong to the window's actions.
  if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
      static_cast<QWidget*>(watched)->window() == window_ && IsUndoOrRedo(static_cast<QKeyEvent*>(event))) {
    return true;
  }
  return QObject::eventFilter(watched, event);
}

void EditActions::step(bool back) {
  const ImageFile image = hooks_.image();
  if (image.path.isEmpty()) {
    QApplication::beep();  // no image, or one lost (reported when it went): nothing to step
    return;
  }
  if (!hooks_.settle()) return;
  ChangeHistory& history = HistoryOf(image.path);
  if (back ? !history.canUndo() : !history.canRedo()) {
    QApplication::beep();
    return;
  }
  DialogGuardQuestions questions(hooks_.title);
  int shown = -1;
  const bool done = RunGuarded(hooks_.title, [&] {
    return TakeValue(back ? history.undo(image, questions) : history.redo(image, questions), shown);
  });
  if (done) hooks_.show(shown);
}

}  // namespace varnel
