// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which emulator plays an image, and with what arguments. The user's own
// choice first (VARNEL_EMULATOR, then the Emulator... setting), then the
// desktop's default application for the image's type when that is not one
// of this suite's editors, then a known emulator on PATH. A command line
// is split into arguments here and never goes through a shell, so the
// image's name is always one argument, whatever it holds.

#include "result.h"

#include <QString>
#include <QStringList>

namespace varnel {

struct EmulatorCommand {
  QString program;
  QStringList arguments;  // the image's path among them
  QString source;         // where it came from, after "from": "PATH", "VARNEL_EMULATOR"
};

// `line` as a desktop entry's Exec writes it, for `imagePath`: %f, %F, %u
// and %U stand for the image, %% for a per cent sign, the other field codes
// go; without a field code for the image, its path is the last argument.
// Fails for a line with no program.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the line, then the image it is run on
Result<EmulatorCommand> CommandFromLine(const QString& line, const QString& imagePath);

// The Emulator... setting: a command line, kept in the suite's settings.
class EmulatorSetting {
 public:
  explicit EmulatorSetting(QString settingsFile = DefaultFile());

  QString commandLine() const;
  // Empty clears the setting.
  void setCommandLine(const QString& line);

  // $XDG_CONFIG_HOME/varnel/emulator.conf
  static QString DefaultFile();

 private:
  QString file_;
};

// The emulators looked for on PATH, in order, when nothing else names one.
const QStringList& KnownEmulators();

// The command for `imagePath`: VARNEL_EMULATOR, the setting, the desktop's
// default, PATH, in that order. Fails with EmulatorMissingText() when none
// gives one.
Result<EmulatorCommand> ResolveEmulator(const QString& imagePath, const EmulatorSetting& setting);

// What the user is told when no emulator is found: how to name one.
QString EmulatorMissingText();

}  // namespace varnel
