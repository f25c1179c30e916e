// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Varnel, the enemy editor.
#include "enemy_portraits.h"
#include "enemy_records.h"
#include "enemy_window.h"
#include "original_choice.h"
#include "program_start.h"
#include "rom_chooser.h"
#include "widget_dialogs.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  const varnel::ProgramInfo program{
      QStringLiteral("Varnel"),
      QStringLiteral("Edit the stats and rewards of the enemies in a Chrono Trigger ROM image."),
      QStringLiteral("org.example.varnel.Varnel"), true};
  const varnel::CommandLine command = varnel::ParseCommandLine(program, argc, argv);
  // When parsing has already settled the outcome, main returns its code before any application
  // object exists.
  if (command.exitCode) return *command.exitCode;

  const std::unique_ptr<QApplication> app = varnel::StartApplication(program, argv[0]);
  QApplication::setWindowIcon(varnel::VarnelIcon());
  varnel::WidgetDialogs dialogs;
  // The dialogs are installed before the image chooser and the window, and are declared before the
  // window, so they outlive it.
  varnel::InstallDialogs(&dialogs);

  const std::optional<varnel::RomLocation> chosen =
      varnel::ChooseImage(command.file, varnel::EnemyTable.imageEnd);
  // No image chosen ends the program with code 0 and no window.
  if (!chosen) return 0;
  // The original is remembered only when one was named on the command line, and only for the image
  // chosen.
  if (!command.original.isEmpty()) varnel::RememberOriginal(chosen->imagePath(), command.original);

  varnel::EnemyWindow window(*chosen);
  window.show();
  // Runs until the last window closes or the program quits.
  return QApplication::exec();
}
