// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The guard's questions as the editors ask them, through the dialog seam.

#include "image_guard.h"

#include <QString>

namespace varnel {

// The editors' questions, under `title`: "Overwrite" / "Keep File's Value",
// and "Continue Without Backup" / "Quit" (asked once per image and run).
class DialogGuardQuestions final : public GuardQuestions {
 public:
  explicit DialogGuardQuestions(QString title) : title_(std::move(title)) {}
  OutsideChange outsideChange(const QString& imagePath, const FieldChange& change,
                              std::uint16_t inFile) override;
  bool continueWithoutBackup(const QString& reason) override;

 private:
  QString title_;
};

}  // namespace varnel
