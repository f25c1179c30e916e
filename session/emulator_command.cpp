// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator_command.h"

#include "desktop_default.h"

#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

namespace varnel {
namespace {

const QString kKey = QStringLiteral("command");
const QString kEnvironment = QStringLiteral("VARNEL_EMULATOR");

// The codes of an icon, a name or the entry's own file have nothing to
// stand for here and go, as do the deprecated ones.
bool CodeForNothing(QChar code) { return QStringView(u"ickdDnNvm").contains(code); }

}  // namespace

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the line, then the image it is run on
Result<EmulatorCommand> CommandFromLine(const QString& line, const QString& imagePath) {
  QStringList words = QProcess::splitCommand(line);
  // A field code is never the program (an empty quoted word is dropped,
  // so "" %f would otherwise run the image).
  if (words.isEmpty() || words.first().startsWith(QLatin1Char('%')))
    return Fail(QStringLiteral("no program"));
  EmulatorCommand command;
  command.program = words.takeFirst();
  bool usedImage = false;
  for (const QString& word : words) {
    QString expanded;
    for (qsizetype i = 0; i < word.size(); ++i) {
      if (word.at(i) != QLatin1Char('%') || i + 1 == word.size()) {
        expanded += word.at(i);
        continue;
      }
      const QChar code = word.at(++i);
      if (QStringView(u"fFuU").contains(code)) {
        expanded += imagePath;
        usedImage = true;
      } else if (code == QLatin1Char('%')) {
        expanded += code;
      } else if (!CodeForNothing(code)) {
        expanded += QLatin1Char('%');
        expanded += code;
      }
    }
    // A word that was only a code standing for nothing is no argument.
    if (expanded.isEmpty() && !word.isEmpty()) continue;
    command.arguments << expanded;
  }
  if (!usedImage) command.arguments << imagePath;
  return command;
}

EmulatorSetting::EmulatorSetting(QString settingsFile) : file_(std::move(settingsFile)) {}

QString EmulatorSetting::DefaultFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/varnel/emulator.conf");
}

QString EmulatorSetting::commandLine() const {
  const QSettings settings(file_, QSettings::IniFormat);
  return settings.value(kKey).toString().trimmed();
}

void EmulatorSetting::setCommandLine(const QString& line) {
  QSettings settings(file_, QSettings::IniFormat);
  if (line.trimmed().isEmpty()) {
    settings.remove(kKey);
  } else {
    settings.setValue(kKey, line.trimmed());
  }
}

const QStringList& KnownEmulators() {
  static const QStringList known{QStringLiteral("mednafen"), QStringLiteral("snes9x"),
                                 QStringLiteral("bsnes"), QStringLiteral("retroarch")};
  return known;
}

Result<EmulatorCommand> ResolveEmulator(const QString& imagePath, const EmulatorSetting& setting) {
  // The user's own line: one that names no program is told, not passed over.
  const auto usersLine = [&imagePath](const QString& line, const QString& source) -> Result<EmulatorCommand> {
    Result<EmulatorCommand> command = CommandFromLine(line, imagePath);
    if (!command.ok())
      return Fail(QStringLiteral("\"%1\" (from %2) names no program to start.").arg(line, source));
    command->source = source;
    return command;
  };
  if (const QString line = qEnvironmentVariable(qPrintable(kEnvironment)).trimmed(); !line.isEmpty())
    return usersLine(line, kEnvironment);
  if (const QString line = setting.commandLine(); !line.isEmpty())
    return usersLine(line, QStringLiteral("the Emulator setting"));
  for (const QString& type : ImageMimeTypes(imagePath)) {
    const std::optional<QString> id = DefaultApplicationId(type);
    // One of this suite's editors is no way to play.
    if (!id || IsSuiteEntry(*id)) continue;
    const std::optional<QString> exec = DesktopEntryExec(*id);
    if (!exec) continue;
    Result<EmulatorCommand> command = CommandFromLine(*exec, imagePath);
    if (!command.ok()) continue;
    command->source = QStringLiteral("the desktop's default application, %1").arg(*id);
    return command;
  }
  for (const QString& name : KnownEmulators()) {
    const QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty()) continue;
    return EmulatorCommand{.program = found, .arguments = {imagePath}, .source = QStringLiteral("PATH")};
  }
  return Fail(EmulatorMissingText());
}

QString EmulatorMissingText() {
  return QStringLiteral(
             "No emulator was found to play the image. Name one with \"Emulator...\": a command line with "
             "%f where the image goes, for example \"mednafen %f\". The environment variable %1, when set, "
             "names one for every program of the suite and comes first.")
      .arg(kEnvironment);
}

}  // namespace varnel
