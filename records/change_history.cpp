// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "change_history.h"

#include "image_change.h"
#include "open_image.h"

#include <algorithm>

namespace varnel {
namespace {

QString Caption(const FieldSpec& field) { return QString::fromLatin1(field.caption).remove(u'=').trimmed(); }

QString Count(std::size_t n, const char* one, const char* many) {
  return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

}  // namespace

QString ChangeStep::name() const {
  if (fields.empty()) {
    std::size_t bytes = 0;
    for (const ByteRun& run : runs) bytes += run.after.size();
    return Count(bytes, "byte", "bytes");
  }
  const bool oneRecord = !fields.front().record.isEmpty() &&
                         std::all_of(fields.begin(), fields.end(),
                                     [&](const Field& f) { return f.record == fields.front().record; });
  if (fields.size() == 1 && runs.empty()) {
    const QString caption = Caption(*fields.front().field);
    return oneRecord ? QStringLiteral("%1 of %2").arg(caption, fields.front().record) : caption;
  }
  const QString count = Count(fields.size() + runs.size(), "change", "changes");
  return oneRecord && runs.empty() ? QStringLiteral("%1 to %2").arg(count, fields.front().record) : count;
}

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
  const std::span<const ByteRun> runs = changes.runs();
  const std::span<const std::vector<std::uint8_t>> bytes = changes.runsWritten();
  for (std::size_t r = 0; r < runs.size() && r < bytes.size(); ++r) {
    // Only the bytes that now hold what was wanted, as whole runs.
    const ByteRun& run = runs[r];
    for (std::size_t i = 0; i < run.after.size();) {
      if (bytes[r][i] != run.after[i]) {
        ++i;
        continue;
      }
      std::size_t end = i;
      while (end < run.after.size() && bytes[r][end] == run.after[end]) ++end;
      const auto from = std::ptrdiff_t(i);
      const auto to = std::ptrdiff_t(end);
      step.runs.push_back({run.at + std::uint32_t(i),
                           {run.before.begin() + from, run.before.begin() + to},
                           {run.after.begin() + from, run.after.begin() + to}});
      i = end;
    }
  }
  if (step.fields.empty() && step.runs.empty()) return;
  steps_.resize(done_);
  steps_.push_back(std::move(step));
  if (steps_.size() > kMostSteps) steps_.erase(steps_.begin());
  done_ = steps_.size();
  tell();
}

Result<int> ChangeHistory::write(OpenImage& image, const ChangeStep& step, bool back,
                                 GuardQuestions& questions) {
  ImageChanges changes;
  for (const ChangeStep::Field& field : step.fields) {
    changes.addField(field.at, *field.field, field.record, back ? field.after : field.before,
                     back ? field.before : field.after, back ? ValueSource::Undo : ValueSource::Redo);
  }
  for (const ByteRun& run : step.runs)
    changes.addBytes(run.at, back ? run.after : run.before, back ? run.before : run.after);
  if (Status written = ReplayChanges(image, changes, questions); !written.ok())
    return Fail(written.message());
  return step.shown;
}

Result<int> ChangeHistory::undo(OpenImage& image, GuardQuestions& questions) {
  if (!canUndo()) return Fail(QStringLiteral("Nothing to undo."));
  Result<int> shown = write(image, steps_[done_ - 1], true, questions);
  if (shown.ok()) {
    --done_;
    tell();
  }
  return shown;
}

Result<int> ChangeHistory::redo(OpenImage& image, GuardQuestions& questions) {
  if (!canRedo()) return Fail(QStringLiteral("Nothing to redo."));
  Result<int> shown = write(image, steps_[done_], false, questions);
  if (shown.ok()) {
    ++done_;
    tell();
  }
  return shown;
}

}  // namespace varnel
