// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How each of the four programs starts: its command line, read before any
// window exists (so --help and --version work without a display), then the
// application object, with one plain line instead of Qt's abort when no
// display can be opened.

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QApplication;
class QTextStream;

namespace varnel {

struct ProgramInfo {
  QString name;       // "Varnel": the command, the --version line, the application name
  QString summary;    // one line on what the program does, for --help
  QString desktopId;  // the desktop entry, so the window and the menu match
  bool takesFile = false;
};

// The suite's version, from the CMake project.
QString SuiteVersion();

// The outcome of reading the command line.
struct CommandLine {
  // Set when the program ends before any window: 0 after --help or
  // --version, 2 after a usage error.
  std::optional<int> exitCode;
  // The FILE argument as given; empty when there is none.
  QString file;
  // --original FILE: the clean image to compare the image with; empty when none.
  QString original;
};

// Reads `arguments` (the program path first). --help and --version print to
// `out`; an unknown option or a surplus argument prints the reason and the
// usage to `err`.
CommandLine ParseCommandLine(const ProgramInfo& program, const QStringList& arguments, QTextStream& out,
                             QTextStream& err);
// The same for main's arguments, printing to standard output and error.
CommandLine ParseCommandLine(const ProgramInfo& program, int argc, char* argv[]);

// The line printed when no display can be opened.
QString NoDisplayLine(const QString& programName);

// Creates the application for `program`. When the platform cannot be opened
// it prints NoDisplayLine and ends the process with exit code 1. Qt's own
// options are not read from the command line (the QT_* environment
// variables still work), so a FILE can never be taken for one. The style
// draws the focus ring (ShowKeyboardFocus).
std::unique_ptr<QApplication> StartApplication(const ProgramInfo& program, const char* programPath);

// For the start-up benchmark (bench/startup): with VARNEL_EXIT_AFTER_FIRST_PAINT
// set in the environment, the process ends with exit code 0 as soon as its
// first window has been painted, writing nothing. StartApplication calls it.
void ExitAfterFirstPaintWhenAsked();

}  // namespace varnel
