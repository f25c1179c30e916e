// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_change.h"

#include "rom_header.h"

#include <algorithm>
#include <cassert>

namespace varnel {
namespace {

// A byte that is no table's field.
constexpr FieldSpec kByteField{.id = "byte", .caption = "Byte"};

std::uint32_t WidthOf(const FieldChange& change) { return change.field->width == FieldWidth::Word ? 2 : 1; }

bool TouchesChecksumWords(std::span<const FieldChange> fields) {
  const RomOffset first(kCopierHeaderSize + kComplementAt);
  const RomOffset end(kCopierHeaderSize + kInternalHeaderEnd);
  return std::any_of(fields.begin(), fields.end(), [&](const FieldChange& change) {
    return change.at < end && first < change.at + WidthOf(change);
  });
}

// The checksum words' row when the file's checksum is right now: the words
// as stored, and as they are once `fields` hold their wanted values. The
// sum of the whole file is taken once; the wanted values only move it by
// what their bytes add or take away.
struct ChecksumRow {
  std::array<std::uint16_t, 2> stored;
  std::array<std::uint16_t, 2> wanted;
};

std::optional<ChecksumRow> ChecksumRowFor(const ImageFile& image, std::span<const FieldChange> fields) {
  Result<QByteArray> file = ReadWholeFile(image.path);
  if (!file.ok()) return std::nullopt;  // the write's own open says why
  const RomHeader header = RomHeaderOf(*file);
  if (!header.present || header.kind != image.header) return std::nullopt;
  const std::uint16_t sum = ComputeRomChecksum(*file);
  if (!ChecksumMatches(header, sum)) return std::nullopt;
  std::uint64_t moved = sum;
  for (const FieldChange& change : fields) {
    for (std::uint32_t k = 0; k < WidthOf(change); ++k) {
      const qint64 at = image.fileOffset(change.at + k);
      if (at >= file->size()) return std::nullopt;  // the write refuses it
      const std::uint64_t weight = ChecksumWeight(*file, at);
      moved += weight * ((change.wanted >> (8 * k)) & 0xFF);
      moved -= weight * std::uint8_t((*file)[at]);
    }
  }
  return ChecksumRow{StoredChecksumWords(header), ChecksumWordsFor(std::uint16_t(moved))};
}

void AddChecksumRow(const ChecksumRow& row, std::vector<FieldChange>& all) {
  for (int f = 0; f < ChecksumTable.fieldCount(); ++f) {
    const FieldSpec& field = ChecksumTable.field(f);
    all.push_back({*ChecksumTable.fieldStart(field, 0), &field, row.stored[std::size_t(f)],
                   row.wanted[std::size_t(f)], ChecksumTable.entryName(0)});
  }
}

// Puts right a checksum that the write left wrong: it was right before, but
// the user kept the file's own value of a field. Best effort: the fields
// are written.
void RestoreChecksum(const ImageFile& image, GuardQuestions& questions) {
  const std::optional<ChecksumRow> row = ChecksumRowFor(image, {});
  if (row) return;  // right already, or not ours to put right
  Result<QByteArray> file = ReadWholeFile(image.path);
  if (!file.ok()) return;
  const RomHeader header = RomHeaderOf(*file);
  if (!header.present) return;
  std::vector<FieldChange> fix;
  AddChecksumRow({StoredChecksumWords(header), ChecksumWordsFor(ComputeRomChecksum(*file))}, fix);
  (void)WriteFieldChanges(image, ChecksumTable.imageEnd, fix, questions);
}

}  // namespace

void ImageChanges::addRow(const RecordTable& table, int entry, std::span<std::uint16_t> loaded,
                          std::span<const std::uint16_t> wanted) {
  assert(int(loaded.size()) == table.fieldCount() && wanted.size() == loaded.size());
  end_ = std::max(end_, table.imageEnd);
  for (int f = 0; f < table.fieldCount(); ++f) {
    const auto i = std::size_t(f);
    if (loaded[i] == wanted[i]) continue;
    const std::optional<RomOffset> at = table.fieldStart(table.field(f), entry);
    if (!at) {
      unplaced_.push_back({&loaded[i], wanted[i]});
      continue;
    }
    fields_.push_back({*at, &table.field(f), loaded[i], wanted[i], table.entryName(entry)});
    baselines_.push_back({&loaded[i], nullptr});
  }
}

void ImageChanges::addTable(const RecordTable& table, TableValues& loaded, const TableValues& wanted) {
  for (int entry = 0; entry < table.entryCount; ++entry)
    addRow(table, entry, loaded.row(entry), wanted.row(entry));
}

void ImageChanges::addByte(RomOffset at, std::uint8_t& loaded, std::uint8_t wanted) {
  end_ = std::max(end_, at + 1);
  holdsBytes_ = true;
  if (loaded == wanted) return;
  // No record name: the question names the offset.
  fields_.push_back({at, &kByteField, loaded, wanted, {}});
  baselines_.push_back({nullptr, &loaded});
}

void ImageChanges::addField(RomOffset at, const FieldSpec& field, const QString& record,
                            std::uint16_t& loaded, std::uint16_t wanted) {
  end_ = std::max(end_, at + (field.width == FieldWidth::Word ? 2 : 1));
  if (loaded == wanted) return;
  fields_.push_back({at, &field, loaded, wanted, record});
  baselines_.push_back({&loaded, nullptr});
}

void ImageChanges::addBytes(RomOffset first, std::span<std::uint8_t> loaded,
                            std::span<const std::uint8_t> wanted) {
  assert(wanted.size() == loaded.size());
  for (std::size_t i = 0; i < loaded.size(); ++i) addByte(first + std::uint32_t(i), loaded[i], wanted[i]);
}

Status WriteChanges(const ImageFile& image, ImageChanges& changes, GuardQuestions& questions) {
  changes.written_.clear();
  changes.keptChecksum_.reset();
  std::vector<FieldChange> all = changes.fields_;
  std::optional<ChecksumRow> checksum;
  RomOffset end = changes.end_;
  if (!all.empty() && !changes.holdsBytes_ && !TouchesChecksumWords(all)) {
    checksum = ChecksumRowFor(image, all);
    if (checksum) {
      AddChecksumRow(*checksum, all);
      end = std::max(end, ChecksumTable.imageEnd);
    }
  }
  std::vector<std::uint16_t> now;
  if (!all.empty()) {
    Result<std::vector<std::uint16_t>> written = WriteFieldChanges(image, end, all, questions);
    if (!written.ok()) return Fail(written.message());
    now = std::move(*written);
  }
  const std::size_t fieldCount = changes.fields_.size();
  bool allWanted = true;
  for (std::size_t i = 0; i < fieldCount; ++i) {
    const ImageChanges::Baseline& baseline = changes.baselines_[i];
    if (baseline.value) *baseline.value = now[i];
    if (baseline.byte) *baseline.byte = std::uint8_t(now[i]);
    allWanted = allWanted && now[i] == changes.fields_[i].wanted;
  }
  changes.written_.assign(now.begin(), now.begin() + std::ptrdiff_t(fieldCount));
  for (const ImageChanges::Unplaced& kept : changes.unplaced_) *kept.loaded = kept.wanted;
  if (checksum && allWanted) {
    changes.keptChecksum_ = ImageChanges::KeptChecksum{checksum->stored[1], checksum->wanted[1]};
  } else if (checksum) {
    RestoreChecksum(image, questions);
  }
  return Status::Success();
}

}  // namespace varnel
