// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Play in Emulator (F5) and the Emulator... setting, for any editor window:
// the window says how it settles what is typed and which image is open;
// the command and the start are the session's.

#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace varnel {

class OpenImage;

struct PlayHooks {
  QString title;                      // heads every box
  std::function<bool()> settle;       // commits or asks; false starts nothing
  std::function<OpenImage*()> image;  // the open image; nullptr when none
};

struct EmulatorActions {
  QAction* play = nullptr;     // "playInEmulator", F5
  QAction* setting = nullptr;  // "emulatorSetting"
};

// Makes both actions, owned by `window`, their shortcuts working anywhere in
// it; the caller adds them to a menu or to the window.
EmulatorActions MakeEmulatorActions(QWidget* window, PlayHooks hooks);

// F5's work: the command, then settle, then the start; every failure told
// in one message.
void PlayInEmulator(const PlayHooks& hooks);
// The Emulator... input box: the command line shown, kept, empty clears it.
void AskEmulatorSetting(const QString& title);

}  // namespace varnel
