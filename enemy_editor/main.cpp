// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Varnel, the enemy editor.
#include "enemy_portraits.h"
#include "enemy_records.h"
#include "enemy_window.h"
#include "rom_chooser.h"
#include "widget_dialogs.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Varnel"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.example.varnel.Varnel"));
  QApplication::setWindowIcon(varnel::VarnelIcon());
  varnel::WidgetDialogs dialogs;
  varnel::InstallDialogs(&dialogs);

  const std::optional<varnel::RomLocation> chosen =
      varnel::RomChooser::Choose(varnel::EnemyTable.imageEnd.value);
  if (!chosen) return 0;

  varnel::EnemyWindow window(*chosen);
  window.show();
  return app.exec();
}
