// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one change path. Every write to an image starts as values loaded and
// values wanted, all stored values: a record commit, a shop's Save, an item
// strength, an import, a checksum fix, a patch applied in place (runs of
// bytes). WriteChanges writes the difference through the guard (only what
// changed, outside changes asked about, a backup, all or nothing), keeps
// what the file holds afterwards as the new baseline, and records the
// write as one step of the image's history, for undo.
//
// Undo and redo are the same write with the values now as loaded and the
// values before as wanted (ReplayChanges). The internal checksum is kept
// right: when it is right in the file under the lock of a write of table
// fields, its two words join the same write as one more row,
// ChecksumTable's (checksum_table.h): the file's sum moved by the bytes
// written, the sum the one the image's last write left (OpenImage), or the
// whole file's under the lock when another program may have written since.
// A checksum already wrong is left as it is, and
// so is it under changes that hold runs of bytes or the checksum words
// themselves: a patch's target carries its own.

#include "image_guard.h"
#include "open_image.h"
#include "record_table.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace varnel {

class ImageChanges {
 public:
  // One entry of `table`: its stored values as loaded and as wanted, one
  // per field. A field the entry has no record for is never written; its
  // value afterwards is the wanted one (the table keeps it). Gives the
  // row's number for rowNow().
  std::size_t addRow(const RecordTable& table, int entry, std::span<const std::uint16_t> loaded,
                     std::span<const std::uint16_t> wanted);
  // Every entry of `table`.
  void addTable(const RecordTable& table, const TableValues& loaded, const TableValues& wanted);
  // The bytes of a region from `first`, as loaded and as wanted (as many of
  // each): every stretch of them that differs becomes a run.
  void addBytes(RomOffset first, std::span<const std::uint8_t> loaded, std::span<const std::uint8_t> wanted);
  // One field at `at` as loaded and as wanted, named `record` in questions:
  // what an undo gives back.
  void addField(RomOffset at, const FieldSpec& field, const QString& record, std::uint16_t loaded,
                std::uint16_t wanted, ValueSource source = ValueSource::Typed);

  // The fields whose wanted value differs from the loaded one, and the runs
  // of bytes.
  std::span<const FieldChange> fields() const { return fields_; }
  std::span<const ByteRun> runs() const { return runs_; }
  bool empty() const { return fields_.empty() && runs_.empty(); }
  // One past the highest byte the write may touch, for the size check: the
  // end of every table given, or of the bytes.
  RomOffset end() const { return end_; }

  // After a successful WriteChanges: row `row` as the file holds it now
  // (until then, as loaded); each field's stored value in the file now (one
  // per fields()) and each run's bytes; the checksum before and after when
  // the write kept it right.
  std::span<const std::uint16_t> rowNow(std::size_t row) const { return rows_[row].values; }
  std::span<const std::uint16_t> written() const { return written_.fields; }
  std::span<const std::vector<std::uint8_t>> runsWritten() const { return written_.runs; }
  struct KeptChecksum {
    std::uint16_t before;
    std::uint16_t after;
  };
  std::optional<KeptChecksum> keptChecksum() const { return keptChecksum_; }

 private:
  friend Status WriteChanges(OpenImage& image, ImageChanges& changes, GuardQuestions& questions, int shown);
  friend Status ReplayChanges(OpenImage& image, ImageChanges& changes, GuardQuestions& questions);
  Status write(OpenImage& image, GuardQuestions& questions);

  // A row's values, as loaded until the write and as the file holds them after.
  struct Row {
    std::vector<std::uint16_t> values;
  };
  // Where a field's value afterwards goes: a value of a row, or none.
  struct Place {
    std::size_t row = 0;
    std::size_t field = 0;
    bool inRow = false;
  };

  std::vector<Row> rows_;
  std::vector<FieldChange> fields_;
  std::vector<Place> places_;  // one per field
  std::vector<ByteRun> runs_;
  RomOffset end_;
  GuardedValues written_;
  std::optional<KeptChecksum> keptChecksum_;
};

// Writes `changes` to `image`, all or none, asking `questions`, and records
// what it wrote as one step of the image's history (`shown`: the record the
// window showed, to show again at undo; -1: none). Nothing to write opens
// nothing and records nothing.
Status WriteChanges(OpenImage& image, ImageChanges& changes, GuardQuestions& questions, int shown = -1);
// The same write for the history's own undo and redo: no new step.
Status ReplayChanges(OpenImage& image, ImageChanges& changes, GuardQuestions& questions);

}  // namespace varnel
