// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Varnel_Char: the party's stats, equipment and money, and item strengths.

#include "character_pictures.h"
#include "character_program.h"
#include "program_start.h"
#include "widget_dialogs.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  const varnel::ProgramInfo program{
      QStringLiteral("Varnel_Char"),
      QStringLiteral("Edit the party, its money and item strengths in a Chrono Trigger ROM image."),
      QStringLiteral("org.example.varnel.Varnel_Char"), true};
  const varnel::CommandLine command = varnel::ParseCommandLine(program, argc, argv);
  if (command.exitCode) return *command.exitCode;

  const std::unique_ptr<QApplication> app = varnel::StartApplication(program, argv[0]);
  // The chooser and every message box carry the program's icon too.
  QApplication::setWindowIcon(varnel::CharacterEditorIcon());
  varnel::WidgetDialogs dialogs;
  varnel::InstallDialogs(&dialogs);

  const std::unique_ptr<varnel::CharacterWindow> window =
      varnel::StartCharacterEditor(QString(), command.file, command.original);
  if (!window) return 0;
  return QApplication::exec();
}
