// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Quillop: the shop editor.

#include "original_choice.h"
#include "program_start.h"
#include "shop_window.h"
#include "widget_dialogs.h"

#include <QApplication>
#include <QFileInfo>

int main(int argc, char* argv[]) {
  const varnel::ProgramInfo program{
      QStringLiteral("Quillop"),
      QStringLiteral("Edit the item lists of the shops in a Chrono Trigger ROM image."),
      QStringLiteral("org.example.varnel.Quillop"), true};
  const varnel::CommandLine command = varnel::ParseCommandLine(program, argc, argv);
  if (command.exitCode) return *command.exitCode;

  const std::unique_ptr<QApplication> app = varnel::StartApplication(program, argv[0]);
  varnel::WidgetDialogs dialogs;
  varnel::InstallDialogs(&dialogs);

  varnel::ShopWindow window;
  window.show();
  // As File > Open with that file; a refused one leaves the window empty.
  if (!command.file.isEmpty() && !command.original.isEmpty())
    varnel::RememberOriginal(command.file, command.original);
  if (!command.file.isEmpty()) window.openPath(QFileInfo(command.file).absoluteFilePath());
  // The program ends when the last window, main or About, is closed.
  const int code = QApplication::exec();
  varnel::InstallDialogs(nullptr);
  return code;
}
