// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "guard_dialogs.h"

#include "dialogs.h"

#include <cstdlib>

namespace varnel {

OutsideChange DialogGuardQuestions::outsideChange(const QString& imagePath, const FieldChange& change,
                                                  std::uint16_t inFile) {
  // Button 1, Keep File's Value, is the default, so Enter writes nothing.
  const int chosen =
      CurrentDialogs().Question(title_, OutsideChangeText(imagePath, change, inFile),
                                {QStringLiteral("Overwrite"), QStringLiteral("Keep File's Value")}, 1);
  // Closing the box (-1) counts as Keep File's Value: only an explicit Overwrite overwrites.
  return chosen == 0 ? OutsideChange::Overwrite : OutsideChange::KeepFile;
}

bool DialogGuardQuestions::continueWithoutBackup(const QString& reason) {
  const int chosen = CurrentDialogs().Question(
      title_,
      reason +
          QStringLiteral("\n\nWithout a backup, your changes go straight into the only copy of the image."),
      {QStringLiteral("Continue Without Backup"), QStringLiteral("Quit")}, 1);
  // Quit goes through RequestQuit, so RunGuarded stops without reporting a failure. A closed box
  // only declines to continue.
  if (chosen == 1) RequestQuit(EXIT_FAILURE);
  return chosen == 0;
}

}  // namespace varnel
