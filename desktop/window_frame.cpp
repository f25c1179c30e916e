// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_frame.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

namespace varnel {

namespace {

// What AddKey needs for one window-wide action; the object name lets tests and menus find the
// action.
struct KeyEntry {
  QString name;  // the action's object name
  QString text;
  QKeySequence key;
};

// The action is parented to the window, so it goes when the window goes, and it is added to the
// window's actions so that its shortcut works; a window whose context menu policy is
// ActionsContextMenu also lists it there.
QAction* AddKey(QWidget* window, const KeyEntry& entry) {
  auto* action = new QAction(entry.text, window);
  action->setObjectName(entry.name);
  action->setShortcut(entry.key);
  // From any control of the window, whatever has the focus.
  action->setShortcutContext(Qt::WindowShortcut);
  window->addAction(action);
  return action;
}

}  // namespace

// CustomizeWindowHint limits the frame to the hints listed: title, system menu, minimize and
// close, with no maximize button. The last hint asks Windows for a frame that cannot be resized.
Qt::WindowFlags FixedWindowFlags() {
  return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
}

QAction* AddCloseWindowKey(QWidget* window) {
  QAction* action = AddKey(window, {.name = QStringLiteral("mnuclose"),
                                    .text = QStringLiteral("&Close Window"),
                                    .key = QKeySequence(Qt::CTRL | Qt::Key_W)});
  // QWidget::close can be refused by the window's closeEvent, in which case the window stays open.
  QObject::connect(action, &QAction::triggered, window, &QWidget::close);
  return action;
}

QAction* AddQuitKey(QWidget* window) {
  QAction* action = AddKey(window, {.name = QStringLiteral("mnuquit"),
                                    .text = QStringLiteral("&Quit"),
                                    .key = QKeySequence(Qt::CTRL | Qt::Key_Q)});
  // The window is the connection's context, so the lambda is disconnected when the window is
  // destroyed and never calls QuitFrom with a pointer to a window that is gone.
  QObject::connect(action, &QAction::triggered, window, [window] { QuitFrom(window); });
  return action;
}

void QuitFrom(QWidget* window) {
  // The window that asked to quit closes first, so a refusal from it stops the quit before any
  // other window is asked to close.
  if (!window->close()) return;
  // The last window closed ends the program.
  QApplication::closeAllWindows();
}

}  // namespace varnel
