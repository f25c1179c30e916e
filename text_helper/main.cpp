// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Varnel_Text: turns typed dialogue into the game's text tokens.
#include "text_helper_window.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Varnel_Text"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.example.varnel.Varnel_Text"));
  varnel::TextHelperWindow window;
  if (const QScreen* screen = window.screen()) {
    window.move(screen->availableGeometry().center() - window.rect().center());
  }
  window.show();
  return app.exec();
}
