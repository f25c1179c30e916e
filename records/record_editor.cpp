// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "record_editor.h"

#include <algorithm>

namespace varnel {

RecordEditor::RecordEditor(std::vector<const RecordTable*> tables) : tables_(std::move(tables)) {
  for (int t = 0; t < int(tables_.size()); ++t) {
    const RecordTable& shown = *tables_[std::size_t(t)];
    values_.emplace_back(shown);
    imageEnd_ = std::max(imageEnd_, shown.imageEnd);
    for (int f = 0; f < shown.fieldCount(); ++f) fields_.push_back({t, f, &shown.field(f)});
  }
}

std::optional<RomOffset> RecordEditor::fieldStart(int f) const {
  const BoundField& bound = fields_[std::size_t(f)];
  return table(bound.table).fieldStart(*bound.fieldSpec, entryOf(bound.table, current_));
}

void RecordEditor::setCurrentEntry(int entry) {
  current_ = entry;
  selected_ = true;
}

QStringList RecordEditor::textsFor(int entry) const {
  QStringList texts;
  texts.reserve(fieldCount());
  for (const BoundField& bound : fields_) {
    const std::uint16_t stored =
        values(bound.table).row(entryOf(bound.table, entry))[std::size_t(bound.field)];
    texts.append(bound.fieldSpec->shownText(stored));
  }
  return texts;
}

Status RecordEditor::reloadKeeping(OpenImage& image, const std::vector<bool>& keep) {
  std::vector<std::uint16_t> before(fields_.size());
  for (std::size_t f = 0; f < fields_.size(); ++f)
    before[f] = currentRow(fields_[f].table)[std::size_t(fields_[f].field)];
  if (Status loaded = readAll(image); !loaded.ok()) return loaded;
  for (std::size_t f = 0; f < fields_.size() && f < keep.size(); ++f) {
    if (keep[f]) currentRow(fields_[f].table)[std::size_t(fields_[f].field)] = before[f];
  }
  return Status::Success();
}

bool RecordEditor::stillAsRead(const OpenImage& image) const {
  if (!read_ || read_->image != &image) return false;
  // Any write changes the stamp: this program's, and another's.
  const std::optional<FileStamp> now = FileStamp::At(image.path());
  return now && *now == read_->stamp;
}

Status RecordEditor::loadAll(OpenImage& image) {
  if (stillAsRead(image)) return Status::Success();
  return readAll(image);
}

Status RecordEditor::readAll(OpenImage& image) {
  std::vector<TableValues> loaded = values_;
  read_.reset();
  Status status = image.access(imageEnd_, [&](RomImage& rom) {
    for (std::size_t t = 0; t < tables_.size(); ++t) ReadTable(rom, *tables_[t], loaded[t]);
  });
  if (!status.ok()) return status;
  values_ = std::move(loaded);
  if (const auto& last = image.lastBracket()) read_ = Read{&image, last->closed};
  return status;
}

void RecordEditor::followWrite(const OpenImage& image, int bracketsBefore) {
  if (image.brackets() == bracketsBefore) return;  // nothing written, nothing opened
  const auto& last = image.lastBracket();
  // Another program's write since the read: only a read says what it changed.
  if (!read_ || read_->image != &image || !last || last->opened != read_->stamp) {
    read_.reset();
    return;
  }
  read_->stamp = last->closed;
}

Result<QStringList> RecordEditor::commitCurrent(const QStringList& typed, OpenImage& image,
                                                GuardQuestions& questions) {
  QStringList clamped = typed;
  // The current record of every table as wanted: the typed values, stored.
  std::vector<std::vector<std::uint16_t>> wanted(tables_.size());
  for (std::size_t t = 0; t < tables_.size(); ++t) {
    const std::span<const std::uint16_t> row = currentRow(int(t));
    wanted[t].assign(row.begin(), row.end());
  }
  for (int f = 0; f < fieldCount(); ++f) {
    const BoundField& bound = fields_[std::size_t(f)];
    const FieldSpec& fieldSpec = *bound.fieldSpec;
    clamped[f] = ClampFieldText(clamped[f], fieldSpec.limit);
    wanted[std::size_t(bound.table)][std::size_t(bound.field)] =
        fieldSpec.storedFromShown(std::int64_t(FieldValue(clamped[f])));
  }
  ImageChanges changes;
  for (std::size_t t = 0; t < tables_.size(); ++t)
    changes.addRow(table(int(t)), entryOf(int(t), current_), currentRow(int(t)), wanted[t]);
  const int bracketsBefore = image.brackets();
  if (Status written = WriteChanges(image, changes, questions, current_); !written.ok()) {
    if (image.brackets() != bracketsBefore) read_.reset();
    return Fail(written.message());
  }
  followWrite(image, bracketsBefore);
  // What the file holds now is the baseline of the next commit.
  for (std::size_t t = 0; t < tables_.size(); ++t) {
    const std::span<const std::uint16_t> now = changes.rowNow(t);
    std::copy(now.begin(), now.end(), currentRow(int(t)).begin());
  }
  return clamped;
}

}  // namespace varnel
