// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator_script.h"

#include <QFile>

namespace varnel::testing {

EmulatorScript::EmulatorScript(int sleepSeconds) : path_(dir_.filePath(QStringLiteral("emulator"))) {
  // The marks are written after what they stand for, so a test that sees
  // one reads whole files.
  const QString script = QStringLiteral(
                             "#!/bin/sh\n"
                             // Let go of the test's output, so its runner does not
                             // wait for the sleep either.
                             "exec >/dev/null 2>&1 </dev/null\n"
                             "dir='%1'\n"
                             "echo start >> \"$dir/starts\"\n"
                             ": > \"$dir/args.new\"\n"
                             "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$dir/args.new\"; last=$a; done\n"
                             "mv \"$dir/args.new\" \"$dir/args\"\n"
                             "cat -- \"$last\" > \"$dir/copy.new\" && mv \"$dir/copy.new\" \"$dir/copy\"\n"
                             "echo > \"$dir/ran\"\n"
                             "sleep %2\n"
                             "echo > \"$dir/ended\"\n")
                             .arg(dir_.path())
                             .arg(sleepSeconds);
  QFile file(path_);
  if (!file.open(QIODevice::WriteOnly) || file.write(script.toUtf8()) < 0) qFatal("cannot write the script");
  file.close();
  file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QByteArray EmulatorScript::read(const QString& name) const {
  QFile file(dir_.filePath(name));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int EmulatorScript::starts() const { return int(read(QStringLiteral("starts")).count('\n')); }

bool EmulatorScript::ran() const { return QFile::exists(dir_.filePath(QStringLiteral("ran"))); }

bool EmulatorScript::ended() const { return QFile::exists(dir_.filePath(QStringLiteral("ended"))); }

QStringList EmulatorScript::arguments() const {
  QStringList lines = QString::fromUtf8(read(QStringLiteral("args"))).split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

QByteArray EmulatorScript::copy() const { return read(QStringLiteral("copy")); }

}  // namespace varnel::testing
