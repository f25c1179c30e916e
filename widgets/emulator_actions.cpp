// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "emulator_actions.h"

#include "dialogs.h"
#include "emulator_start.h"

#include <QAction>
#include <QWidget>

namespace varnel {

EmulatorActions MakeEmulatorActions(QWidget* window, PlayHooks hooks) {
  EmulatorActions made;
  made.play = new QAction(QStringLiteral("&Play in Emulator"), window);
  made.play->setObjectName(QStringLiteral("playInEmulator"));
  made.play->setShortcut(QKeySequence(Qt::Key_F5));
  made.play->setShortcutContext(Qt::WindowShortcut);
  made.setting = new QAction(QStringLiteral("E&mulator..."), window);
  made.setting->setObjectName(QStringLiteral("emulatorSetting"));
  // The title is copied first, because the play lambda takes hooks by move, which leaves hooks
  // itself empty.
  const QString title = hooks.title;
  QObject::connect(made.play, &QAction::triggered, window,
                   [hooks = std::move(hooks)] { PlayInEmulator(hooks); });
  QObject::connect(made.setting, &QAction::triggered, window, [title] { AskEmulatorSetting(title); });
  return made;
}

void PlayInEmulator(const PlayHooks& hooks) {
  OpenImage* image = hooks.image();
  if (!image) {
    CurrentDialogs().Message(hooks.title, QStringLiteral("No ROM image is open, so there is nothing to play. "
                                                         "Choose one with File, Open first."));
    return;
  }
  // The command is known and can run before anything typed is written: a
  // wrong one leaves the file as it was.
  const Result<EmulatorCommand> command = ResolveEmulator(image->path(), EmulatorSetting());
  // ready holds the first failure: either resolving the command, or the check that it can start.
  Status ready = command.ok() ? CheckStartable(*command) : Status::From(command);
  if (!ready.ok()) {
    CurrentDialogs().Message(hooks.title, ready.message());
    return;
  }
  // settle runs only once the command is known to be startable. When settle returns false, nothing
  // is written and nothing starts.
  if (!hooks.settle()) return;
  // A failure to start is reported under the same title as every other message here.
  if (Status started = StartEmulator(*image, *command); !started.ok())
    CurrentDialogs().Message(hooks.title, started.message());
}

void AskEmulatorSetting(const QString& title) {
  EmulatorSetting setting;
  QString prompt = QStringLiteral(
      "The command that plays an image, as a desktop entry writes it: %f stands for the image (for "
      "example \"mednafen %f\"; without %f the image goes last). Leave it empty to use the desktop's "
      "default emulator.");
  // The note is added only when the variable holds more than whitespace.
  if (!qEnvironmentVariable("VARNEL_EMULATOR").trimmed().isEmpty())
    prompt += QStringLiteral(" VARNEL_EMULATOR is set and comes first while it is.");
  const std::optional<QString> answer = CurrentDialogs().Input(title, prompt, setting.commandLine());
  // A cancelled box leaves the stored setting untouched. An empty answer is still stored, and that
  // clears the command.
  if (!answer) return;
  setting.setCommandLine(*answer);
}

}  // namespace varnel
