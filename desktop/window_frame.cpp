// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_frame.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

namespace varnel {

namespace {

QAction* AddKey(QWidget* window, const QString& text, const QString& name, const QKeySequence& key) {
  auto* action = new QAction(text, window);
  action->setObjectName(name);
  action->setShortcut(key);
  // From any control of the window, whatever has the focus.
  action->setShortcutContext(Qt::WindowShortcut);
  window->addAction(action);
  return action;
}

}  // namespace

Qt::WindowFlags FixedWindowFlags() {
  return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
         Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
}

QAction* AddCloseWindowKey(QWidget* window) {
  QAction* action = AddKey(window, QStringLiteral("&Close Window"), QStringLiteral("mnuclose"),
                           QKeySequence(Qt::CTRL | Qt::Key_W));
  QObject::connect(action, &QAction::triggered, window, &QWidget::close);
  return action;
}

QAction* AddQuitKey(QWidget* window) {
  QAction* action =
      AddKey(window, QStringLiteral("&Quit"), QStringLiteral("mnuquit"), QKeySequence(Qt::CTRL | Qt::Key_Q));
  QObject::connect(action, &QAction::triggered, window, [window] { QuitFrom(window); });
  return action;
}

void QuitFrom(QWidget* window) {
  if (!window->close()) return;
  // The last window closed ends the program.
  QApplication::closeAllWindows();
}

}  // namespace varnel
