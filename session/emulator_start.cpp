// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator_start.h"

#include "image_journal.h"
#include "quoted_name.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace varnel {
namespace {

// This gives, for example, "The emulator "snes9x" (from PATH) could not be started: there is no
// such file. Nothing was started."
QString CannotStart(const EmulatorCommand& command, const QString& why) {
  return QStringLiteral("The emulator \"%1\" (from %2) could not be started: %3. Nothing was started.")
      .arg(command.program, command.source, why);
}

}  // namespace

Status CheckStartable(const EmulatorCommand& command) {
  // A bare name is looked up on PATH. A name with a slash is taken as a path and checked as a
  // file.
  if (!command.program.contains(QLatin1Char('/'))) {
    if (QStandardPaths::findExecutable(command.program).isEmpty())
      return Fail(CannotStart(command, QStringLiteral("no program of that name is on PATH")));
    return Status::Success();
  }
  const QFileInfo program(command.program);
  if (!program.exists()) return Fail(CannotStart(command, QStringLiteral("there is no such file")));
  // A folder or a file without execute permission fails here, before the journal is touched.
  if (!program.isFile() || !program.isExecutable())
    return Fail(CannotStart(command, QStringLiteral("it is not a program that may be run")));
  return Status::Success();
}

Status StartEmulator(OpenImage& image, const EmulatorCommand& command) {
  if (Status startable = CheckStartable(command); !startable.ok()) return startable;
  // The image may have been moved or deleted since it was opened.
  if (!QFileInfo(image.path()).isFile())
    return Fail(QStringLiteral("%1 is no longer there. Nothing was started.").arg(QuotedName(image.path())));
  // Only a journal asks for the write open: a read-only image plays as well.
  if (JournalLeftBeside(image.path())) {
    const Result<JournalRecovery> recovered = image.recover();
    // The recovery's own message is kept, and the reason nothing started is added to it.
    if (!recovered.ok())
      return Fail(QStringLiteral("%1 Nothing was started, so that the emulator does not see half a change.")
                      .arg(recovered.message()));
  }
  QProcess process;
  process.setProgram(command.program);
  process.setArguments(command.arguments);
  // The absolute folder means a relative image path still gives a real working directory.
  process.setWorkingDirectory(QFileInfo(image.path()).absolutePath());
  process.setStandardInputFile(QProcess::nullDevice());
  // The emulator is detached and never waited for. If it cannot start, errorString says why.
  if (!process.startDetached()) return Fail(CannotStart(command, process.errorString()));
  return Status::Success();
}

}  // namespace varnel
