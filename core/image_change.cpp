// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_change.h"

#include <algorithm>
#include <cassert>

namespace varnel {
namespace {

// A byte that is no table's field.
constexpr FieldSpec kByteField{.id = "byte", .caption = "Byte"};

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
  if (loaded == wanted) return;
  // No record name: the question names the offset.
  fields_.push_back({at, &kByteField, loaded, wanted, {}});
  baselines_.push_back({nullptr, &loaded});
}

void ImageChanges::addBytes(RomOffset first, std::span<std::uint8_t> loaded,
                            std::span<const std::uint8_t> wanted) {
  assert(wanted.size() == loaded.size());
  for (std::size_t i = 0; i < loaded.size(); ++i) addByte(first + std::uint32_t(i), loaded[i], wanted[i]);
}

Status WriteChanges(const ImageFile& image, ImageChanges& changes, GuardQuestions& questions) {
  std::vector<std::uint16_t> now;
  if (!changes.fields_.empty()) {
    Result<std::vector<std::uint16_t>> written =
        WriteFieldChanges(image, changes.end_, changes.fields_, questions);
    if (!written.ok()) return Fail(written.message());
    now = std::move(*written);
  }
  for (std::size_t i = 0; i < now.size(); ++i) {
    const ImageChanges::Baseline& baseline = changes.baselines_[i];
    if (baseline.value) *baseline.value = now[i];
    if (baseline.byte) *baseline.byte = std::uint8_t(now[i]);
  }
  for (const ImageChanges::Unplaced& kept : changes.unplaced_) *kept.loaded = kept.wanted;
  return Status::Success();
}

}  // namespace varnel
