// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "record_steps.h"

#include "dialogs.h"
#include "guard_dialogs.h"

namespace varnel {

Result<QStringList> CommitAsking(RecordEditor& records, const QStringList& typed, OpenImage& image,
                                 const QString& title) {
  DialogGuardQuestions questions(title);
  return records.commitCurrent(typed, image, questions);
}

std::optional<QStringList> CommitWithRetry(RecordEditor& records, const QStringList& typed, OpenImage& image,
                                           const QString& title) {
  // One set of questions for every retry: a backup refused once is not asked again.
  DialogGuardQuestions questions(title);
  QStringList clamped;
  const bool saved =
      RunGuarded(title, [&] { return TakeValue(records.commitCurrent(typed, image, questions), clamped); });
  if (!saved) return std::nullopt;
  return clamped;
}

bool LoadWithRetry(RecordEditor& records, OpenImage& image, const QString& title) {
  return RunGuarded(title, [&] { return records.loadAll(image); });
}

}  // namespace varnel
