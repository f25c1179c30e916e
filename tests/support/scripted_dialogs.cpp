// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "scripted_dialogs.h"

namespace varnel::testing {

ScriptedDialogs::ScriptedDialogs() { previous_ = InstallDialogs(this); }

ScriptedDialogs::~ScriptedDialogs() { InstallDialogs(previous_); }

QStringList ScriptedDialogs::messages() const {
  QStringList texts;
  for (const Shown& s : shown) {
    if (s.kind == QLatin1String("message")) texts.append(s.text);
  }
  return texts;
}

int ScriptedDialogs::count(const QString& kind) const {
  int n = 0;
  for (const Shown& s : shown) n += s.kind == kind ? 1 : 0;
  return n;
}

void ScriptedDialogs::Message(const QString& title, const QString& text) {
  shown.append({QStringLiteral("message"), title, text, {}, {}});
}

std::optional<QString> ScriptedDialogs::Input(const QString& title, const QString& prompt,
                                              const QString& defaultAnswer) {
  shown.append({QStringLiteral("input"), title, prompt, defaultAnswer, {}});
  return inputAnswers.isEmpty() ? std::nullopt : inputAnswers.takeFirst();
}

QString ScriptedDialogs::OpenFile(const QString& title, const QString& filter) {
  shown.append({QStringLiteral("open"), title, {}, filter, {}});
  return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
}

QString ScriptedDialogs::OpenFileIn(const QString& title, const QString& filter, const QString& folder) {
  openFolder = folder;
  return OpenFile(title, filter);
}

int ScriptedDialogs::Question(const QString& title, const QString& text, const QStringList& buttons,
                              int defaultButton) {
  shown.append({QStringLiteral("question"), title, text, buttons.join(u'|'), buttons.value(defaultButton)});
  if (questionAnswers.isEmpty()) return -1;
  const QString answer = questionAnswers.takeFirst();
  if (answer.isEmpty()) return -1;
  if (answer == kEnter) return defaultButton;
  const qsizetype chosen = buttons.indexOf(answer);
  if (chosen < 0)
    qFatal("scripted answer \"%s\" is not a button of \"%s\"", qPrintable(answer), qPrintable(text));
  return int(chosen);
}

FailureChoice ScriptedDialogs::Failure(const QString& title, const QString& text) {
  shown.append({QStringLiteral("failure"), title, text, {}, {}});
  if (onFailure) onFailure();
  return failureAnswers.isEmpty() ? FailureChoice::Quit : failureAnswers.takeFirst();
}

void ScriptedDialogs::Quit(int exitCode) {
  shown.append({QStringLiteral("quit"), {}, QString::number(exitCode), {}, {}});
  quitCode = exitCode;
}

}  // namespace varnel::testing
