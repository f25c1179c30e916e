// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one seam through which the programs ask the user anything: message
// boxes, the input box, the file-open dialog and the failure report. The
// programs install the widget implementation; tests install a scripted one.

#include "rom_image.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace varnel {

enum class FailureChoice { Retry, Quit };

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A modal box with an OK button.
  virtual void Message(const QString& title, const QString& text) = 0;
  // A modal input box; nullopt when cancelled.
  virtual std::optional<QString> Input(const QString& title, const QString& prompt,
                                       const QString& defaultAnswer) = 0;
  // A file-open dialog; an empty text when cancelled. `filter` uses Qt's
  // "Description (*.a *.b)" form.
  virtual QString OpenFile(const QString& title, const QString& filter) = 0;
  // The same, opened in `folder` (the seams that cannot start elsewhere
  // start where they always do).
  // NOLINTNEXTLINE(bugprone-easily-swappable-parameters): as OpenFile, then where
  virtual QString OpenFileIn(const QString& title, const QString& filter, const QString& folder) {
    Q_UNUSED(folder);
    return OpenFile(title, filter);
  }
  // A modal question with the given buttons; Enter chooses
  // `defaultButton`, which callers make the answer that writes nothing.
  // Gives the index of the button chosen, or -1 when the box was closed
  // (Escape): callers take that as their safest answer.
  virtual int Question(const QString& title, const QString& text, const QStringList& buttons,
                       int defaultButton) = 0;
  // A failed open, read or write: Retry runs the whole load or save again.
  virtual FailureChoice Failure(const QString& title, const QString& text) = 0;
  // Asks the program to end with `exitCode` once its event loop runs again:
  // the code that asked returns first (every write is on the disk when it
  // returns). Never ends the process from here.
  virtual void Quit(int exitCode) = 0;
};

// The installed seam; a plain stderr fallback until a program installs one.
Dialogs& CurrentDialogs();
// Installs `dialogs` (not owned) and returns the previous one; nullptr
// restores the fallback.
Dialogs* InstallDialogs(Dialogs* dialogs);

// The user chose Quit: asks the installed seam to end the program, and
// remembers it, so no later failure of the same step is reported.
void RequestQuit(int exitCode);
bool QuitRequested();

// Runs `operation` until it succeeds, reporting each failure with a choice
// of Retry or Quit. Returns false when the user quit (RequestQuit), also
// when a question inside the operation was answered Quit.
bool RunGuarded(const QString& title, const std::function<Status()>& operation);

}  // namespace varnel
