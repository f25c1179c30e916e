// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Varnel_Char: the party's stats, equipment and money, and item strengths.

#include "character_program.h"
#include "widget_dialogs.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Varnel_Char"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.example.varnel.Varnel_Char"));
  varnel::WidgetDialogs dialogs;
  varnel::InstallDialogs(&dialogs);

  const std::unique_ptr<varnel::CharacterWindow> window = varnel::StartCharacterEditor();
  if (!window) return 0;
  return app.exec();
}
