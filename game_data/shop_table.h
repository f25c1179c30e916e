// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 23 shops the editor knows: where each shop's item bytes lie.

#include "record_table.h"

#include <QString>

#include <array>
#include <cstdint>

namespace varnel {

inline constexpr int kShopCount = 23;
inline constexpr int kShopSlotLimit = 16;  // item lists in the window

struct ShopEntry {
  int number;                 // 1..23, also the scroll position that shows it
  const char* caption;        // the location label's text, may be empty
  std::uint32_t firstOffset;  // slot 1's byte
  int slotCount;              // 2..16
  bool blankSpare;            // a load also blanks the lists of unused slots

  // The byte of slot `s`, 1-based.
  std::uint32_t slotOffset(int s) const { return firstOffset + std::uint32_t(s - 1); }
  std::uint32_t lastOffset() const { return slotOffset(slotCount); }
  QString captionText() const { return QString::fromUtf8(caption); }
};

// In shop number order, which is also ascending offset order.
extern const std::array<ShopEntry, kShopCount> ShopTable;

// The entry of shop `number`, or nullptr outside 1..23.
const ShopEntry* FindShop(int number);

// One past the highest byte any shop uses.
inline constexpr std::uint32_t kShopImageEnd = 0xC2F67;

// The shops as a record table: entry k is shop k + 1, field s is slot s + 1,
// absent beyond the shop's slot count.
extern const RecordTable ShopSlotTable;

}  // namespace varnel
