// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool_guard.h"

namespace varnel::tool {

bool ToolGuardQuestions::overwrite(const QString& imagePath, const FieldChange& change,
                                   std::uint16_t inFile) {
  problems << QStringLiteral("\"%1\" changed while this command ran: %2, %3 now holds %4; left as it is")
                  .arg(imagePath, change.record, QString::fromLatin1(change.field->caption).remove(u'='),
                       QString::number(change.field->shownFromStored(inFile)));
  return false;
}

bool ToolGuardQuestions::continueWithoutBackup(const QString& reason) {
  problems << reason;
  return false;
}

}  // namespace varnel::tool
