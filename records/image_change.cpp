// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_change.h"

#include "checksum_table.h"
#include "rom_header.h"

#include <algorithm>
#include <cassert>

namespace varnel {
namespace {

std::uint32_t WidthOf(const FieldChange& change) { return change.field->width == FieldWidth::Word ? 2 : 1; }

bool TouchesChecksumWords(std::span<const FieldChange> fields) {
  const RomOffset first(kCopierHeaderSize + kComplementAt);
  const RomOffset end(kCopierHeaderSize + kInternalHeaderEnd);
  return std::any_of(fields.begin(), fields.end(), [&](const FieldChange& change) {
    return change.at < end && first < change.at + WidthOf(change);
  });
}

void AddChecksumRow(const std::array<std::uint16_t, 2>& stored, const std::array<std::uint16_t, 2>& wanted,
                    std::vector<FieldChange>& all) {
  for (int f = 0; f < ChecksumTable.fieldCount(); ++f) {
    const FieldSpec& field = ChecksumTable.field(f);
    all.push_back({*ChecksumTable.fieldStart(field, 0), &field, stored[std::size_t(f)],
                   wanted[std::size_t(f)], ChecksumTable.entryName(0)});
  }
}

// The checksum words' row when the file's checksum is right under the
// write's lock: the words as stored, and as they are once each field holds
// its value after the write. The fields' new bytes move the file's sum by
// what they add or take away; the sum itself is the one this program's
// last write left, or, when another program may have written since, the
// whole file's, read under this lock. No row for a checksum already wrong:
// not ours to fix. Either way the sum after the write is kept for the next.
std::vector<FieldChange> ChecksumFollowing(OpenImage& image, RomImage& rom,
                                           std::span<const FieldChange> fields,
                                           std::span<const std::uint16_t> after) {
  const Result<RomHeader> header = ReadRomHeader(rom);
  if (!header.ok() || !header->present || header->kind != rom.header()) return {};
  const std::array<std::uint16_t, 2> stored = StoredChecksumWords(*header);
  std::optional<std::uint16_t> sum = image.knownSum(rom.stampAtOpen(), stored);
  if (!sum) {
    const QByteArray file = rom.fileBytes();
    if (file.isEmpty()) return {};
    sum = ComputeRomChecksum(file);
  }
  std::uint64_t moved = *sum;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const FieldChange& change = fields[i];
    for (std::uint32_t k = 0; k < WidthOf(change); ++k) {
      // Read before any write is pending: the file's own byte.
      const std::uint64_t weight = ChecksumWeight(rom.size(), FileOffsetFor(change.at + k, rom.header()));
      moved += weight * ((after[i] >> (8 * k)) & 0xFF);
      moved -= weight * ReadRomByte(rom, change.at + k);
    }
  }
  if (!rom.status().ok()) return {};  // the write refuses it
  const bool right = ChecksumMatches(*header, *sum);
  const std::array<std::uint16_t, 2> wanted = right ? ChecksumWordsFor(std::uint16_t(moved)) : stored;
  image.sumAfterClose(std::uint16_t(moved), wanted);
  if (!right) return {};
  std::vector<FieldChange> row;
  AddChecksumRow(stored, wanted, row);
  return row;
}

}  // namespace

std::size_t ImageChanges::addRow(const RecordTable& table, int entry, std::span<const std::uint16_t> loaded,
                                 std::span<const std::uint16_t> wanted) {
  assert(int(loaded.size()) == table.fieldCount() && wanted.size() == loaded.size());
  end_ = std::max(end_, table.imageEnd);
  const std::size_t row = rows_.size();
  rows_.push_back({{loaded.begin(), loaded.end()}});
  for (int f = 0; f < table.fieldCount(); ++f) {
    const auto i = std::size_t(f);
    if (loaded[i] == wanted[i]) continue;
    const std::optional<RomOffset> at = table.fieldStart(table.field(f), entry);
    if (!at) {
      rows_[row].values[i] = wanted[i];  // kept in the table only: nothing to write
      continue;
    }
    fields_.push_back({*at, &table.field(f), loaded[i], wanted[i], table.entryName(entry)});
    places_.push_back({row, i, true});
  }
  return row;
}

void ImageChanges::addTable(const RecordTable& table, const TableValues& loaded, const TableValues& wanted) {
  for (int entry = 0; entry < table.entryCount; ++entry)
    addRow(table, entry, loaded.row(entry), wanted.row(entry));
}

void ImageChanges::addField(RomOffset at, const FieldSpec& field, const QString& record, std::uint16_t loaded,
                            std::uint16_t wanted, ValueSource source) {
  end_ = std::max(end_, at + (field.width == FieldWidth::Word ? 2 : 1));
  if (loaded == wanted) return;
  fields_.push_back({at, &field, loaded, wanted, record, source});
  places_.push_back({});
}

void ImageChanges::addBytes(RomOffset first, std::span<const std::uint8_t> loaded,
                            std::span<const std::uint8_t> wanted) {
  assert(wanted.size() == loaded.size());
  end_ = std::max(end_, first + std::uint32_t(loaded.size()));
  for (std::size_t i = 0; i < loaded.size();) {
    if (loaded[i] == wanted[i]) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < loaded.size() && loaded[end] != wanted[end]) ++end;
    runs_.push_back({first + std::uint32_t(i),
                     {loaded.begin() + std::ptrdiff_t(i), loaded.begin() + std::ptrdiff_t(end)},
                     {wanted.begin() + std::ptrdiff_t(i), wanted.begin() + std::ptrdiff_t(end)}});
    i = end;
  }
}

Status ImageChanges::write(OpenImage& image, GuardQuestions& questions) {
  written_ = {};
  keptChecksum_.reset();
  if (empty()) return Status::Success();
  RomOffset end = end_;
  FollowingChanges following;
  std::optional<KeptChecksum> kept;
  // A patch's bytes carry their own checksum.
  if (runs_.empty() && !TouchesChecksumWords(fields_)) {
    end = std::max(end, ChecksumTable.imageEnd);
    following = [&kept, &image](RomImage& rom, std::span<const FieldChange> fields,
                                std::span<const std::uint16_t> after) {
      std::vector<FieldChange> row = ChecksumFollowing(image, rom, fields, after);
      kept.reset();
      if (!row.empty()) kept = KeptChecksum{row[1].loaded, row[1].wanted};
      return row;
    };
  }
  Result<GuardedValues> written = WriteGuarded(image, end, {fields_, runs_}, questions, following);
  if (!written.ok()) return Fail(written.message());
  written_ = std::move(*written);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (places_[i].inRow) rows_[places_[i].row].values[places_[i].field] = written_.fields[i];
  }
  keptChecksum_ = kept;
  return Status::Success();
}

Status WriteChanges(OpenImage& image, ImageChanges& changes, GuardQuestions& questions, int shown) {
  if (Status written = changes.write(image, questions); !written.ok()) return written;
  image.history().record(changes, shown);
  return Status::Success();
}

Status ReplayChanges(OpenImage& image, ImageChanges& changes, GuardQuestions& questions) {
  return changes.write(image, questions);
}

}  // namespace varnel
