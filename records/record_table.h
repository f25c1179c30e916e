// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A table of records in the image, described once: every field's identifier,
// caption, bytes, limit, display rule, colour rule, role and place in the
// window. The editors, their windows and the command-line tool all work from
// these descriptions; nothing else knows where a field lies.

#include "numeric_rules.h"
#include "rom_image.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace varnel {

class OpenImage;

enum class FieldWidth : std::uint8_t { Byte = 1, Word = 2 };

// How a stored value is shown and typed.
enum class FieldDisplay : std::uint8_t {
  AsStored,
  StoredPlusOne,  // shown = stored + 1; a shown 0 is stored as 0
};

enum class ColourRule : std::uint8_t {
  Limit,      // red above the limit
  HpWarning,  // also pink from 20000 to 65534
};

enum class FieldRole : std::uint8_t {
  Plain,       // a caption beside the field
  ItemPicker,  // a button that opens an item list bound to the field
};

struct FieldSpec {
  const char* id;       // stable: the caption in lower case, "=" dropped, spaces as "_"
  const char* caption;  // "HP MAX=", "Weapon"
  int record = 0;       // which of the entry's records holds the field
  int offset = 0;       // of its first byte inside that record
  FieldWidth width = FieldWidth::Byte;
  std::uint32_t limit = kByteLimit;  // largest value shown; red above, clamped to at commit
  FieldDisplay display = FieldDisplay::AsStored;
  ColourRule colour = ColourRule::Limit;
  FieldRole role = FieldRole::Plain;
  const char* control = "PROP";  // the field's control array; its index is `index`
  int index = 0;                 // the control index: the byte's offset, or 100 for the money
  int group = 0;                 // where the window puts it: group and row inside the group
  int row = 0;

  int maxLength() const { return width == FieldWidth::Word ? 5 : 3; }
  QString controlName() const;  // "PROP(14)"
  QString offsetTip() const;    // "+14"

  std::int32_t shownFromStored(std::uint16_t stored) const {
    return display == FieldDisplay::StoredPlusOne ? std::int32_t(stored) + 1 : std::int32_t(stored);
  }
  std::uint16_t storedFromShown(std::int64_t shown) const {
    if (display == FieldDisplay::StoredPlusOne) shown = shown <= 0 ? 0 : shown - 1;
    return std::uint16_t(shown);
  }
  // The stored value as the user sees it: "12".
  QString shownText(std::uint16_t stored) const { return QString::number(shownFromStored(stored)); }
};

// Where one kind of record starts for an entry; nullopt when the entry has none.
using RecordStart = std::optional<RomOffset> (*)(int entry);

// One table: a number of entries, each with up to a few records whose start
// depends on the entry, and the fields inside those records.
struct RecordTable {
  const char* name;  // "enemies": also the table's name in exports
  int entryCount;
  std::span<const FieldSpec> fields;
  std::span<const RecordStart> records;  // FieldSpec::record indexes it
  QString (*entryName)(int entry);       // "Gato", "Chrono": for messages and exports
  // One past the highest byte the table's program touches (the size check).
  RomOffset imageEnd;

  int fieldCount() const { return int(fields.size()); }
  const FieldSpec& field(int f) const { return fields[std::size_t(f)]; }
  // Where `field` of `entry` lies; nullopt when the entry lacks its record.
  std::optional<RomOffset> fieldStart(const FieldSpec& field, int entry) const;
  // The field with the given identifier, or -1.
  int fieldWithId(const QString& id) const;
};

// Every entry's values of one table, as stored in the image. The display
// rule (SPEED shown plus one) applies only where a value becomes text.
class TableValues {
 public:
  TableValues() = default;
  explicit TableValues(const RecordTable& table);

  std::span<std::uint16_t> row(int entry) { return {data_.data() + offsetOf(entry), fieldCount_}; }
  std::span<const std::uint16_t> row(int entry) const {
    return {data_.data() + offsetOf(entry), fieldCount_};
  }
  int entryCount() const { return fieldCount_ == 0 ? 0 : int(data_.size() / fieldCount_); }
  friend bool operator==(const TableValues&, const TableValues&) = default;

 private:
  std::size_t offsetOf(int entry) const { return std::size_t(entry) * fieldCount_; }

  std::size_t fieldCount_ = 0;
  std::vector<std::uint16_t> data_;
};

// Reads every field of every entry into `values` (which holds `table`'s
// shape), skipping entries without the field's record: their values stay.
void ReadTable(RomImage& image, const RecordTable& table, TableValues& values);
// The same from any source of bytes, `readByte(RomOffset) -> std::uint8_t`.
template <typename ReadByte>
void ReadTableFrom(const RecordTable& table, TableValues& values, ReadByte&& readByte) {
  // Each record's start once per entry, not once per field: every click
  // reads every entry.
  std::vector<std::optional<RomOffset>> starts(table.records.size());
  for (int entry = 0; entry < table.entryCount; ++entry) {
    for (std::size_t r = 0; r < starts.size(); ++r) starts[r] = table.records[r](entry);
    const std::span<std::uint16_t> row = values.row(entry);
    for (int f = 0; f < table.fieldCount(); ++f) {
      const FieldSpec& fieldSpec = table.field(f);
      const std::optional<RomOffset> start = starts[std::size_t(fieldSpec.record)];
      if (!start) continue;
      const RomOffset at = *start + std::uint32_t(fieldSpec.offset);
      std::uint16_t stored = readByte(at);
      if (fieldSpec.width == FieldWidth::Word) stored = std::uint16_t(stored | (readByte(at + 1) << 8));
      row[std::size_t(f)] = stored;
    }
  }
}

// Every entry of `table` from `image`, open for reading or writing, as it
// holds them; entries without a field's record have 0 there. Fails when a
// read failed.
Result<TableValues> ReadTableValues(RomImage& image, const RecordTable& table);

// Loads every entry of `table` in one bracket: of an open image, or of a
// file read without one.
Result<TableValues> LoadTable(const RecordTable& table, OpenImage& image);
Result<TableValues> LoadTable(const RecordTable& table, const ImageFile& file);

}  // namespace varnel
