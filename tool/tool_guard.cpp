// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool_guard.h"

#include "rom_header.h"

namespace varnel::tool {

OutsideChange ToolGuardQuestions::outsideChange(const QString& imagePath, const FieldChange& change,
                                                std::uint16_t inFile) {
  problems << QStringLiteral("\"%1\" changed since it was read (%2 holds %3, not %4); nothing written.")
                  .arg(imagePath, HexNumber(ImageFile::At(imagePath).fileOffset(change.at)),
                       QString::number(inFile), QString::number(change.loaded));
  return OutsideChange::WriteNothing;
}

bool ToolGuardQuestions::continueWithoutBackup(const QString& reason) {
  problems << reason;
  return false;
}

}  // namespace varnel::tool
