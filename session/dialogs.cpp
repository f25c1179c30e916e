// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs.h"

#include <cstdio>
#include <cstdlib>

namespace varnel {
namespace {

// Used only where no window toolkit was installed: says what happened and quits.
class StderrDialogs final : public Dialogs {
 public:
  void Message(const QString& title, const QString& text) override {
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
  }
  std::optional<QString> Input(const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }
  QString OpenFile(const QString&, const QString&) override { return {}; }
  int Question(const QString& title, const QString& text, const QStringList&, int) override {
    Message(title, text);
    return -1;
  }
  FailureChoice Failure(const QString& title, const QString& text) override {
    Message(title, text);
    return FailureChoice::Quit;
  }
  // The caller returns, and main ends the program.
  void Quit(int) override {}
};

StderrDialogs fallback;
Dialogs* installed = nullptr;
bool quitRequested = false;

}  // namespace

Dialogs& CurrentDialogs() { return installed ? *installed : fallback; }

Dialogs* InstallDialogs(Dialogs* dialogs) {
  Dialogs* previous = installed;
  installed = dialogs;
  quitRequested = false;  // a new seam, a new run
  return previous;
}

void RequestQuit(int exitCode) {
  quitRequested = true;
  CurrentDialogs().Quit(exitCode);
}

bool QuitRequested() { return quitRequested; }

bool RunGuarded(const QString& title, const std::function<Status()>& operation) {
  for (;;) {
    const Status status = operation();
    if (status.ok()) return true;
    if (QuitRequested()) return false;
    if (CurrentDialogs().Failure(title, status.message()) == FailureChoice::Quit) {
      RequestQuit(EXIT_FAILURE);
      return false;
    }
  }
}

}  // namespace varnel
