// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Undo and redo of this run's writes to one image, kept by its OpenImage. A
// step is what one write gave its fields and bytes (before and after);
// undoing writes the values before through the change path with the values
// after as loaded, so a field another program changed since is asked about
// like any other, and the checksum stays right.

#include "record_table.h"
#include "result.h"
#include "rom_image.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace varnel {

class GuardQuestions;
class ImageChanges;
class OpenImage;

struct ChangeStep {
  struct Field {
    RomOffset at;
    const FieldSpec* field = nullptr;
    QString record;
    std::uint16_t before = 0;
    std::uint16_t after = 0;
  };
  std::vector<Field> fields;
  std::vector<ByteRun> runs;
  int shown = -1;  // the record the window showed, to show it again; -1: none

  // What the step changed, for "Undo …": "HP of Gato", "3 fields of Gato",
  // "5 fields", "12 bytes".
  QString name() const;
};

class ChangeHistory {
 public:
  // Far more than anyone undoes; the oldest steps go first.
  static constexpr std::size_t kMostSteps = 1000;

  // After a successful write of `changes`: the fields and bytes that now
  // hold their wanted value become one step (none: no step), and the steps
  // that were undone are gone. `shown` is the window's record.
  void record(const ImageChanges& changes, int shown);

  bool canUndo() const { return done_ > 0; }
  bool canRedo() const { return done_ < steps_.size(); }
  std::size_t stepCount() const { return steps_.size(); }
  // The names of the steps an undo and a redo would take; empty when none.
  QString undoName() const { return canUndo() ? steps_[done_ - 1].name() : QString(); }
  QString redoName() const { return canRedo() ? steps_[done_].name() : QString(); }

  // Writes the last step's values before (undo) or the next undone step's
  // values after (redo) to `image`, asking `questions` about outside
  // changes; gives the step's shown record. On failure the history stays.
  Result<int> undo(OpenImage& image, GuardQuestions& questions);
  Result<int> redo(OpenImage& image, GuardQuestions& questions);

  // `changed` runs whenever what the history can step changes.
  void onChange(std::function<void()> changed) { changed_ = std::move(changed); }

 private:
  Result<int> write(OpenImage& image, const ChangeStep& step, bool back, GuardQuestions& questions);

  void tell() const {
    if (changed_) changed_();
  }

  std::vector<ChangeStep> steps_;
  std::size_t done_ = 0;  // steps_[0, done_) are in the file
  std::function<void()> changed_;
};

}  // namespace varnel
