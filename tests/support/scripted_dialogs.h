// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A dialog seam for tests: answers from queues and records every question.

#include "dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace varnel::testing {

class ScriptedDialogs final : public Dialogs {
 public:
  struct Shown {
    QString kind;  // "message", "input", "open", "question", "failure"
    QString title;
    QString text;
    QString extra;          // input: the default answer; open: the filter; question: the buttons, "|" between
    QString defaultButton;  // question: the default button's text
  };

  ScriptedDialogs();            // installs itself
  ~ScriptedDialogs() override;  // restores the previous seam

  // Answers, used in order; when a queue is empty: Input cancels, OpenFile
  // cancels, Failure quits.
  QList<std::optional<QString>> inputAnswers;
  QStringList openAnswers;
  QList<FailureChoice> failureAnswers;
  // Questions are answered with the text of a button, or kEnter for the
  // default button; an empty queue, or an empty text, closes the box without
  // a choice (-1).
  QStringList questionAnswers;
  static inline const QString kEnter = QStringLiteral("<Enter>");
  // Runs after each failure report, before the answer is returned (for
  // instance to make a file writable again).
  std::function<void()> onFailure;

  QList<Shown> shown;
  QString openFolder;  // the folder the last OpenFileIn was asked to start in
  int quitCode = -1;   // the exit code of the last Quit, -1 if none

  QStringList messages() const;  // texts of the message boxes, in order
  int count(const QString& kind) const;

  void Message(const QString& title, const QString& text) override;
  std::optional<QString> Input(const QString& title, const QString& prompt,
                               const QString& defaultAnswer) override;
  QString OpenFile(const QString& title, const QString& filter) override;
  QString OpenFileIn(const QString& title, const QString& filter, const QString& folder) override;
  int Question(const QString& title, const QString& text, const QStringList& buttons,
               int defaultButton) override;
  FailureChoice Failure(const QString& title, const QString& text) override;
  void Quit(int exitCode) override;

 private:
  Dialogs* previous_ = nullptr;
};

}  // namespace varnel::testing
