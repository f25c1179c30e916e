// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "record_editor.h"

#include "address_message.h"
#include "dialogs.h"

#include <algorithm>

namespace varnel {

// Each table gets a TableValues built from it, and imageEnd_ becomes the largest imageEnd of all
// the tables. fields_ lists every table's fields in order, so a field index counts across tables.
// For example, tables with 3 and 2 fields give indices 0 to 4, and index 3 is table 1, field 0.
RecordEditor::RecordEditor(std::vector<const RecordTable*> tables) : tables_(std::move(tables)) {
  for (int t = 0; t < int(tables_.size()); ++t) {
    const RecordTable& shown = *tables_[std::size_t(t)];
    values_.emplace_back(shown);
    imageEnd_ = std::max(imageEnd_, shown.imageEnd);
    for (int f = 0; f < shown.fieldCount(); ++f) fields_.push_back({t, f, &shown.field(f)});
  }
}

// Turns the field index into its table and field, then asks that table where the field of the
// current entry starts. entryOf maps the shared entry number to the table's own entry. A nullopt
// from the table is passed straight back.
std::optional<RomOffset> RecordEditor::fieldStart(int f) const {
  const BoundField& bound = fields_[std::size_t(f)];
  return table(bound.table).fieldStart(*bound.fieldSpec, entryOf(bound.table, current_));
}

// Only records the entry; nothing is read or written here.
void RecordEditor::setCurrentEntry(int entry) {
  current_ = entry;
  selected_ = true;
}

// Builds one decimal string per field, in field order, from the values held in memory rather than
// from the image.
QStringList RecordEditor::textsFor(int entry) const {
  QStringList texts;
  texts.reserve(fieldCount());
  for (const BoundField& bound : fields_) {
    texts.append(
        QString::number(values(bound.table).row(entryOf(bound.table, entry))[std::size_t(bound.field)]));
  }
  return texts;
}

// Reads into a copy so that a failed open, read or close leaves values_ exactly as it was.
Status RecordEditor::loadAll(const ImageFile& image) {
  std::vector<TableValues> loaded = values_;
  Status status = WithRomImage(image, imageEnd_, [&](RomImage& rom) {
    for (std::size_t t = 0; t < tables_.size(); ++t) ReadTable(rom, *tables_[t], loaded[t]);
  });
  if (status.ok()) values_ = std::move(loaded);
  return status;
}

// Clamps each typed text to its field's limit and skips fields whose value equals the held
// baseline. Fields with no record in the image are updated in memory only. Every other field
// becomes a change that carries the old and new stored values and the entry name, and all changes
// go in one guarded write. Baselines move only after that write succeeds.
RecordEditor::Commit RecordEditor::commitCurrent(const QStringList& typed, const ImageFile& image,
                                                 GuardQuestions& questions) {
  Commit commit{typed, {}};
  std::vector<FieldChange> changes;
  std::vector<int> changed;  // the field of each change
  for (int f = 0; f < fieldCount(); ++f) {
    const BoundField& bound = fields_[std::size_t(f)];
    const FieldSpec& fieldSpec = *bound.fieldSpec;
    // commit.texts is indexed by field, so `typed` needs one text per field.
    QString& text = commit.texts[f];
    text = ClampFieldText(text, fieldSpec.limit);
    const auto value = std::int32_t(FieldValue(text));
    std::int32_t& baseline =
        values_[std::size_t(bound.table)].row(entryOf(bound.table, current_))[std::size_t(bound.field)];
    if (value == baseline) continue;
    const std::optional<RomOffset> at = fieldStart(f);
    if (!at) {
      baseline = value;  // no record in the image: the table keeps it
      continue;
    }
    changes.push_back({*at, &fieldSpec, fieldSpec.storedFromShown(baseline), fieldSpec.storedFromShown(value),
                       table(bound.table).entryName(entryOf(bound.table, current_))});
    changed.push_back(f);
  }
  const GuardedWrite written = WriteFieldChanges(image, imageEnd_, changes, questions);
  commit.status = written.status;
  // On failure the baselines are left alone, but the returned texts are already clamped.
  if (!written.status.ok()) return commit;
  // written.now[i] belongs to changed[i], so the held value becomes whatever the write reports was
  // stored, turned back into its shown form.
  for (std::size_t i = 0; i < changed.size(); ++i) {
    const BoundField& bound = fields_[std::size_t(changed[i])];
    values_[std::size_t(bound.table)].row(entryOf(bound.table, current_))[std::size_t(bound.field)] =
        bound.fieldSpec->shownFromStored(written.now[i]);
  }
  return commit;
}

// Uses dialog questions that are made for this one commit.
RecordEditor::Commit RecordEditor::commitCurrent(const QStringList& typed, const ImageFile& image) {
  DialogGuardQuestions questions(EditorTitle());
  return commitCurrent(typed, image, questions);
}

std::optional<QStringList> RecordEditor::commitWithRetry(const QStringList& typed, const ImageFile& image) {
  // One set of questions for every retry: a backup refused once is not asked again.
  DialogGuardQuestions questions(EditorTitle());
  // The lambda overwrites `commit` on each run, so the texts returned come from the last attempt;
  // nullopt means RunGuarded reported that nothing was saved.
  Commit commit;
  const bool saved = RunGuarded(EditorTitle(), [&] {
    commit = commitCurrent(typed, image, questions);
    return commit.status;
  });
  if (!saved) return std::nullopt;
  return commit.texts;
}

bool RecordEditor::loadWithRetry(const ImageFile& image) {
  // The retry decision is left to RunGuarded; loadAll keeps values_ unchanged after each failed
  // attempt.
  return RunGuarded(EditorTitle(), [&] { return loadAll(image); });
}

}  // namespace varnel
