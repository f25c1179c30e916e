// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Undo and redo of this run's writes to one image. A step is what one write
// gave its fields (the value before and after each); undoing writes the
// values before through the change path with the values after as loaded,
// so a field another program changed since is asked about like any other,
// and the checksum stays right. The history lives as long as the program.

#include "image_change.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace varnel {

struct ChangeStep {
  struct Field {
    RomOffset at;
    const FieldSpec* field = nullptr;
    QString record;
    std::uint16_t before = 0;
    std::uint16_t after = 0;
  };
  std::vector<Field> fields;
  int shown = -1;  // the record the window showed, to show it again; -1: none
};

class ChangeHistory {
 public:
  // Far more than anyone undoes; the oldest steps go first.
  static constexpr std::size_t kMostSteps = 1000;

  // After a successful WriteChanges of `changes`: the fields that now hold
  // their wanted value become one step (none: no step), and the steps that
  // were undone are gone. `shown` is the window's record.
  void record(const ImageChanges& changes, int shown);

  bool canUndo() const { return done_ > 0; }
  bool canRedo() const { return done_ < steps_.size(); }
  std::size_t stepCount() const { return steps_.size(); }

  // Writes the last step's values before (undo) or the next undone step's
  // values after (redo) to `image`, asking `questions` about outside
  // changes; gives the step's shown record. On failure the history stays.
  Result<int> undo(const ImageFile& image, GuardQuestions& questions);
  Result<int> redo(const ImageFile& image, GuardQuestions& questions);

 private:
  Result<int> write(const ImageFile& image, const ChangeStep& step, bool back, GuardQuestions& questions);

  std::vector<ChangeStep> steps_;
  std::size_t done_ = 0;  // steps_[0, done_) are in the file
};

// The history of the image at `path` in this run, one per image.
ChangeHistory& HistoryOf(const QString& path);

}  // namespace varnel
