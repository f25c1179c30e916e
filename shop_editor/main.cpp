// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Quillop: the shop editor.

#include "shop_window.h"
#include "widget_dialogs.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quillop"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.example.varnel.Quillop"));
  varnel::WidgetDialogs dialogs;
  varnel::InstallDialogs(&dialogs);

  varnel::ShopWindow window;
  window.show();
  // The program ends when the last window, main or About, is closed.
  const int code = app.exec();
  varnel::InstallDialogs(nullptr);
  return code;
}
