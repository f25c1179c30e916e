// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one change path. Every write to an image starts as values loaded and
// values wanted, all stored values: a record commit, a shop's Save, an item
// strength, an import, a checksum fix. WriteChanges writes the difference
// through the guard (only what changed, outside changes asked about, a
// backup, all or nothing) and moves the loaded values to what the file
// holds afterwards, so they are the baseline of the next write.
//
// Undo is the same call with the values now as loaded and the values before
// as wanted (addField); a patch applied in place gives its bytes (addByte,
// addBytes). The internal checksum is kept right: when it is right in the
// file under the lock of a write of table fields, its two words join the
// same write as one more row, ChecksumTable's (rom_header.h), summed from
// the file as it is there and the values written. A checksum already
// wrong is left as it is, and so is it under changes that hold bytes or the
// checksum words themselves: a patch's target carries its own.

#include "image_guard.h"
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
  // loaded value takes the wanted one after the write (the table keeps it).
  // `loaded` must stay alive until WriteChanges.
  void addRow(const RecordTable& table, int entry, std::span<std::uint16_t> loaded,
              std::span<const std::uint16_t> wanted);
  // Every entry of `table`.
  void addTable(const RecordTable& table, TableValues& loaded, const TableValues& wanted);
  // A byte that is no table's field, as loaded and as wanted: what a patch
  // gives for each byte it changes.
  void addByte(RomOffset at, std::uint8_t& loaded, std::uint8_t wanted);
  // The bytes of a region from `first`, as loaded and as wanted (as many of
  // each): every byte that differs.
  void addBytes(RomOffset first, std::span<std::uint8_t> loaded, std::span<const std::uint8_t> wanted);
  // One field at `at` as loaded and as wanted, named `record` in questions:
  // what an undo gives back.
  void addField(RomOffset at, const FieldSpec& field, const QString& record, std::uint16_t& loaded,
                std::uint16_t wanted);

  // The fields whose wanted value differs from the loaded one.
  std::span<const FieldChange> fields() const { return fields_; }
  // One past the highest byte the write may touch, for the size check: the
  // end of every table given, or of the bytes.
  RomOffset end() const { return end_; }

  // After a successful WriteChanges: each field's stored value in the file
  // now (one per fields()), and the checksum before and after when the
  // write kept it right.
  std::span<const std::uint16_t> written() const { return written_; }
  struct KeptChecksum {
    std::uint16_t before;
    std::uint16_t after;
  };
  std::optional<KeptChecksum> keptChecksum() const { return keptChecksum_; }

 private:
  friend Status WriteChanges(const ImageFile& image, ImageChanges& changes, GuardQuestions& questions);

  // Where a field's new baseline goes: a value of a row, or a byte.
  struct Baseline {
    std::uint16_t* value = nullptr;
    std::uint8_t* byte = nullptr;
  };
  struct Unplaced {
    std::uint16_t* loaded;
    std::uint16_t wanted;
  };

  std::vector<FieldChange> fields_;
  std::vector<Baseline> baselines_;  // one per field
  std::vector<Unplaced> unplaced_;   // fields without a record
  RomOffset end_;
  bool holdsBytes_ = false;  // a patch's bytes: the checksum is theirs
  std::vector<std::uint16_t> written_;
  std::optional<KeptChecksum> keptChecksum_;
};

// Writes `changes` to `image`, all or none, asking `questions`; on success
// every loaded value holds what the file holds now. Nothing to write opens
// nothing.
Status WriteChanges(const ImageFile& image, ImageChanges& changes, GuardQuestions& questions);

}  // namespace varnel
