// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Qt Widgets implementation of the dialog seam.

#include "dialogs.h"

namespace varnel {

// Each method except Quit shows a modal Qt dialog parented to the active window and waits for it;
// Quit only queues an exit of the event loop.
class WidgetDialogs final : public Dialogs {
 public:
  void Message(const QString& title, const QString& text) override;
  std::optional<QString> Input(const QString& title, const QString& prompt,
                               const QString& defaultAnswer) override;
  QString OpenFile(const QString& title, const QString& filter) override;
  QString OpenFileIn(const QString& title, const QString& filter, const QString& folder) override;
  // Returns the index of the clicked label, or -1 for Escape or the close box; an out-of-range
  // defaultButton sets no default.
  int Question(const QString& title, const QString& text, const QStringList& buttons,
               int defaultButton) override;
  FailureChoice Failure(const QString& title, const QString& text) override;
  void Quit(int exitCode) override;
};

}  // namespace varnel
