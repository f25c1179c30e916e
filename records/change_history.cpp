// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "change_history.h"

#include <QFileInfo>

#include <map>

namespace varnel {

void ChangeHistory::record(const ImageChanges& changes, int shown) {
  ChangeStep step;
  step.shown = shown;
  const std::span<const FieldChange> fields = changes.fields();
  const std::span<const std::uint16_t> written = changes.written();
  for (std::size_t i = 0; i < fields.size() && i < written.size(); ++i) {
    const FieldChange& change = fields[i];
    // A field whose file value the user kept is not this write's to undo.
    if (written[i] != change.wanted) continue;
    step.fields.push_back({change.at, change.field, change.record, change.loaded, change.wanted});
  }
  if (step.fields.empty()) return;
  steps_.resize(done_);
  steps_.push_back(std::move(step));
  if (steps_.size() > kMostSteps) steps_.erase(steps_.begin());
  done_ = steps_.size();
}

Result<int> ChangeHistory::write(const ImageFile& image, const ChangeStep& step, bool back,
                                 GuardQuestions& questions) {
  std::vector<std::uint16_t> loaded;
  loaded.reserve(step.fields.size());
  ImageChanges changes;
  for (const ChangeStep::Field& field : step.fields) {
    loaded.push_back(back ? field.after : field.before);
    changes.addField(field.at, *field.field, field.record, loaded.back(), back ? field.before : field.after);
  }
  if (Status written = WriteChanges(image, changes, questions); !written.ok()) return Fail(written.message());
  return step.shown;
}

Result<int> ChangeHistory::undo(const ImageFile& image, GuardQuestions& questions) {
  if (!canUndo()) return Fail(QStringLiteral("Nothing to undo."));
  Result<int> shown = write(image, steps_[done_ - 1], true, questions);
  if (shown.ok()) --done_;
  return shown;
}

Result<int> ChangeHistory::redo(const ImageFile& image, GuardQuestions& questions) {
  if (!canRedo()) return Fail(QStringLiteral("Nothing to redo."));
  Result<int> shown = write(image, steps_[done_], false, questions);
  if (shown.ok()) ++done_;
  return shown;
}

ChangeHistory& HistoryOf(const QString& path) {
  // One per file, however it is named: a relative path, a link.
  static std::map<QString, ChangeHistory> histories;
  const QString canonical = QFileInfo(path).canonicalFilePath();
  return histories[canonical.isEmpty() ? path : canonical];
}

}  // namespace varnel
