// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "record_fields.h"

#include "numeric_field.h"
#include "record_steps.h"

#include <algorithm>

namespace varnel {

// controls_ starts as nulls sized from records_, which is constructed before it; create must fill
// every slot before the methods that read each control's text run.
RecordFields::RecordFields(RecordEditor records, QString title)
    : records_(std::move(records)), title_(std::move(title)), controls_(std::size_t(records_.fieldCount())) {}

NumericField* RecordFields::create(int f, QWidget* parent) {
  auto* control = new NumericField(records_.field(f), parent);
  control->setObjectName(records_.field(f).controlName());
  controls_[std::size_t(f)] = control;
  return control;
}

int RecordFields::fieldOf(const QObject* object) const {
  const auto found = std::find(controls_.begin(), controls_.end(), object);
  // A linear search; an object that is not one of the controls gives -1.
  return found == controls_.end() ? -1 : int(found - controls_.begin());
}

QStringList RecordFields::typedTexts() const {
  QStringList texts;
  texts.reserve(int(controls_.size()));
  for (const NumericField* control : controls_) texts.append(control->text());
  return texts;
}

void RecordFields::showTexts(const QStringList& texts) {
  for (std::size_t f = 0; f < controls_.size(); ++f) {
    // Only changed controls are set, so an unchanged field keeps its cursor and selection. `texts`
    // needs at least one item per control.
    if (controls_[f]->text() != texts[qsizetype(f)]) controls_[f]->setText(texts[qsizetype(f)]);
  }
}

bool RecordFields::commitShown(OpenImage& image) {
  // With nothing selected or the image lost there is nothing to write, and true lets the caller go
  // on.
  if (!records_.hasSelection() || imageLost_) return true;
  const std::optional<QStringList> clamped = CommitWithRetry(records_, typedTexts(), image, title_);
  if (!clamped) return false;
  showTexts(*clamped);
  return true;
}

bool RecordFields::showEntry(int entry, OpenImage& image) {
  records_.setCurrentEntry(entry);
  // A lost image is not read again: the values last read are shown.
  if (!imageLost_ && !LoadWithRetry(records_, image, title_)) return false;
  showTexts(records_.textsFor(entry));
  for (int f = 0; f < records_.fieldCount(); ++f) {
    controls_[std::size_t(f)]->setEnabled(records_.fieldStart(f).has_value());
  }
  return true;
}

void RecordFields::refreshFromFile(OpenImage& image) {
  if (!records_.hasSelection()) return;
  const int entry = records_.currentEntry();
  const QStringList loaded = records_.textsFor(entry);
  QStringList texts = typedTexts();
  std::vector<bool> typed(controls_.size());
  // A field counts as typed when its text differs from the values of the last load; this has to
  // happen before the reload, after which textsFor gives the new values.
  for (std::size_t f = 0; f < typed.size(); ++f) typed[f] = texts[qsizetype(f)] != loaded[qsizetype(f)];
  if (!records_.reloadKeeping(image, typed).ok()) return;
  const QStringList now = records_.textsFor(entry);
  for (std::size_t f = 0; f < typed.size(); ++f) {
    // Example: a field loaded as 50 and still showing 50 takes the file's new 60; one the user
    // changed to 70 keeps 70.
    if (!typed[f]) texts[qsizetype(f)] = now[qsizetype(f)];
  }
  showTexts(texts);
}

}  // namespace varnel
