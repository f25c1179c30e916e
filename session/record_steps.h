// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A record window's two steps as the user meets them: each failure
// reported with Retry or Quit, the guard's questions asked, all under the
// window's box title.

#include "record_editor.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace varnel {

// RecordEditor::commitCurrent asking through the dialog seam under `title`.
Result<QStringList> CommitAsking(RecordEditor& records, const QStringList& typed, OpenImage& image,
                                 const QString& title);

// commitCurrent on the texts as typed (taken once, so a retry writes the
// same), giving the clamped texts, or nullopt when the user quit.
std::optional<QStringList> CommitWithRetry(RecordEditor& records, const QStringList& typed, OpenImage& image,
                                           const QString& title);
// loadAll; false when the user quit.
bool LoadWithRetry(RecordEditor& records, OpenImage& image, const QString& title);

}  // namespace varnel
