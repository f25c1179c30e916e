// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The image guard's questions answered from a script, and recorded.

#include "image_guard.h"

#include <QList>
#include <QStringList>

namespace varnel::testing {

class ScriptedQuestions final : public GuardQuestions {
 public:
  // Answers in order; when empty: keep the file's value.
  QList<bool> overwriteAnswers;
  bool continueWithoutBackupAnswer = false;
  QStringList asked;  // the question texts, in order

  OutsideChange outsideChange(const QString& imagePath, const FieldChange& change,
                              std::uint16_t inFile) override {
    asked << OutsideChangeText(imagePath, change, inFile);
    const bool overwrite = !overwriteAnswers.isEmpty() && overwriteAnswers.takeFirst();
    return overwrite ? OutsideChange::Overwrite : OutsideChange::KeepFile;
  }
  bool continueWithoutBackup(const QString& reason) override {
    asked << reason;
    return continueWithoutBackupAnswer;
  }
};

}  // namespace varnel::testing
