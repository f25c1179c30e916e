// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit_actions.h"

#include "dialogs.h"
#include "guard_dialogs.h"

#include <QAction>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

namespace varnel {
namespace {

bool IsUndo(const QKeyEvent* key) { return key->matches(QKeySequence::Undo); }

// Redo also answers to Ctrl+Shift+Z and Ctrl+Y wherever the platform's standard Redo is only one
// of them, so the filter agrees with both shortcuts that the constructor gives redo_.
bool IsRedo(const QKeyEvent* key) {
  const QKeySequence pressed(key->keyCombination());
  return key->matches(QKeySequence::Redo) || pressed == QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z) ||
         pressed == QKeySequence(Qt::CTRL | Qt::Key_Y);
}

}  // namespace

EditActions::EditActions(QWidget* window, Hooks hooks)
    : QObject(window),
      hooks_(std::move(hooks)),
      undo_(new QAction(QStringLiteral("&Undo"), window)),
      redo_(new QAction(QStringLiteral("&Redo"), window)) {
  undo_->setObjectName(QStringLiteral("mnuundo"));
  undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  redo_->setObjectName(QStringLiteral("mnuredo"));
  redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
  for (QAction* action : {undo_, redo_}) {
    // With window context the shortcuts fire wherever the focus is in the window, the text fields
    // included; the event filter below decides when a field must let them through.
    action->setShortcutContext(Qt::WindowShortcut);
    window->addAction(action);
  }
  connect(undo_, &QAction::triggered, this, &EditActions::undo);
  connect(redo_, &QAction::triggered, this, &EditActions::redo);
  // A line edit claims the keys for its own undo of typing; these windows
  // give them to the actions while there is a step to take.
  for (QLineEdit* edit : window->findChildren<QLineEdit*>()) edit->installEventFilter(this);
  // Until follow() is called there is no session, so both actions start disabled with their plain
  // captions.
  refresh();
}

void EditActions::follow(ImageSession* session) {
  // Dropping every connection from the old session keeps its history signals from refreshing
  // actions that now follow another image.
  if (session_) session_->disconnect(this);
  session_ = session;
  if (session_) {
    connect(session_, &ImageSession::historyChanged, this, &EditActions::refresh);
    connect(session_, &ImageSession::lostImage, this, &EditActions::refresh);
  }
  refresh();
}

void EditActions::refresh() {
  // With no session, or a lost one, both names are empty, which disables both actions. A history
  // whose undo name is "HP of Gato" gives "&Undo HP of Gato".
  const bool open = session_ && !session_->lost();
  const ChangeHistory* history = open ? &session_->image().history() : nullptr;
  const QString undoName = history ? history->undoName() : QString();
  const QString redoName = history ? history->redoName() : QString();
  undo_->setEnabled(!undoName.isEmpty());
  redo_->setEnabled(!redoName.isEmpty());
  undo_->setText(undoName.isEmpty() ? QStringLiteral("&Undo") : QStringLiteral("&Undo %1").arg(undoName));
  redo_->setText(redoName.isEmpty() ? QStringLiteral("&Redo") : QStringLiteral("&Redo %1").arg(redoName));
}

bool EditActions::eventFilter(QObject* watched, QEvent* event) {
  // Swallowing ShortcutOverride keeps the line edit from claiming the key, so the window's
  // shortcut fires. A disabled action lets the event through, and the field's own undo of typing
  // takes the key.
  if (event->type() == QEvent::ShortcutOverride) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if ((IsUndo(key) && undo_->isEnabled()) || (IsRedo(key) && redo_->isEnabled())) return true;
  }
  return QObject::eventFilter(watched, event);
}

void EditActions::step(bool back) {
  if (!session_ || session_->lost()) return;  // disabled then; a lost image was reported when it went
  // settle runs window code that may end the session; this local pointer turns null then, and the
  // step is dropped.
  const QPointer<ImageSession> session = session_;
  if (!hooks_.settle() || !session) return;
  ChangeHistory& history = session->image().history();
  // Checked only after settle, because its commit can itself add a step to the history.
  if (back ? !history.canUndo() : !history.canRedo()) return;
  DialogGuardQuestions questions(hooks_.title);
  // -1 is what hooks_.show reads as the record already shown.
  int shown = -1;
  const bool done = RunGuarded(hooks_.title, [&] {
    return TakeValue(
        back ? history.undo(session->image(), questions) : history.redo(session->image(), questions), shown);
  });
  // The window reloads and shows a record only when the guarded step went through.
  if (done) hooks_.show(shown);
}

}  // namespace varnel
