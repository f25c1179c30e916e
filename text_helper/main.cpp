// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Varnel_Text: turns typed dialogue into the game's text tokens.
#include "program_start.h"
#include "text_helper_window.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char* argv[]) {
  const varnel::ProgramInfo program{
      QStringLiteral("Varnel_Text"),
      QStringLiteral("Turn typed dialogue into Chrono Trigger's text tokens for a hex editor."),
      QStringLiteral("org.example.varnel.Varnel_Text"), false};
  // Parsing runs before any application object exists, and when it yields an exit code the program
  // returns that code without building a window.
  const varnel::CommandLine command = varnel::ParseCommandLine(program, argc, argv);
  if (command.exitCode) return *command.exitCode;

  const std::unique_ptr<QApplication> app = varnel::StartApplication(program, argv[0]);
  varnel::TextHelperWindow window;
  // The window is centred on the screen's available area by moving its own centre there; with no
  // screen it stays where Qt put it.
  if (const QScreen* screen = window.screen()) {
    window.move(screen->availableGeometry().center() - window.rect().center());
  }
  window.show();
  return QApplication::exec();
}
