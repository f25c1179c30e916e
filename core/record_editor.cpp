// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "record_editor.h"

#include "address_message.h"
#include "dialogs.h"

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
  return table(bound.table).fieldStart(*bound.spec, entryOf(bound.table, current_));
}

void RecordEditor::setCurrentEntry(int entry) {
  current_ = entry;
  selected_ = true;
}

QStringList RecordEditor::textsFor(int entry) const {
  QStringList texts;
  texts.reserve(fieldCount());
  for (const BoundField& bound : fields_) {
    texts.append(
        QString::number(values(bound.table).row(entryOf(bound.table, entry))[std::size_t(bound.field)]));
  }
  return texts;
}

RomStatus RecordEditor::loadAll(const QString& imagePath) {
  std::vector<TableValues> loaded = values_;
  RomStatus status = WithRomImage(imagePath, imageEnd_, [&](RomImage& image) {
    for (std::size_t t = 0; t < tables_.size(); ++t) ReadTable(image, *tables_[t], loaded[t]);
  });
  if (status.ok) values_ = std::move(loaded);
  return status;
}

RomStatus RecordEditor::saveCurrent(const QString& imagePath) const {
  return WithRomImage(imagePath, imageEnd_, [&](RomImage& image) {
    for (int t = 0; t < int(tables_.size()); ++t) {
      const int entry = entryOf(t, current_);
      WriteEntry(image, table(t), entry, values(t).row(entry));
    }
  });
}

RecordEditor::Commit RecordEditor::commitCurrent(const QStringList& typed, const QString& imagePath) {
  Commit commit{typed, {}};
  for (int f = 0; f < fieldCount(); ++f) {
    const BoundField& bound = fields_[std::size_t(f)];
    QString& text = commit.texts[f];
    text = ClampFieldText(text, bound.spec->limit);
    values_[std::size_t(bound.table)].row(entryOf(bound.table, current_))[std::size_t(bound.field)] =
        std::int32_t(FieldValue(text));
  }
  commit.status = saveCurrent(imagePath);
  return commit;
}

std::optional<QStringList> RecordEditor::commitWithRetry(const QStringList& typed, const QString& imagePath) {
  Commit commit;
  const bool saved = RunGuarded(EditorTitle(), [&] {
    commit = commitCurrent(typed, imagePath);
    return commit.status;
  });
  if (!saved) return std::nullopt;
  return commit.texts;
}

bool RecordEditor::loadWithRetry(const QString& imagePath) {
  return RunGuarded(EditorTitle(), [&] { return loadAll(imagePath); });
}

}  // namespace varnel
