// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The image guard's questions on the command line, where nobody answers:
// a field another program changed between the tool's read and its write,
// or a backup that cannot be made, stops the whole write, and the reason is
// told on standard error.

#include "image_guard.h"

#include <QStringList>

namespace varnel::tool {

class ToolGuardQuestions final : public GuardQuestions {
 public:
  OutsideChange outsideChange(const QString& imagePath, const FieldChange& change,
                              std::uint16_t inFile) override;
  bool continueWithoutBackup(const QString& reason) override;

  QStringList problems;  // one line each, for standard error
};

}  // namespace varnel::tool
