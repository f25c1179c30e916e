// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing one shop's slot bytes, each in its own bracket.

#include "rom_image.h"
#include "shop_table.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace varnel {

// A shop's slot bytes, slot 1 first.
using ShopSlots = std::vector<std::uint8_t>;

// Whether `path` can be opened as an image for the shop editor; writes nothing.
RomStatus CheckShopImage(const QString& path);

// Reads shop `shop`'s slot bytes in slot order. `slotBytes` is left alone on failure.
RomStatus LoadShop(const QString& path, int shop, ShopSlots& slotBytes);

// Writes `slotBytes` (exactly the shop's slot count) in slot order, touching no
// other byte. A wrong count is refused before the file is opened.
RomStatus SaveShop(const QString& path, int shop, const ShopSlots& slotBytes);

// What the window hands to Save: each slot's number box text, and whether
// its item list holds an item (a list entry, or a byte kept from the load).
struct SlotInputs {
  std::array<QString, kShopSlotLimit> numberTexts;
  std::array<bool, kShopSlotLimit> hasItem{};
};

// The bytes to save for `shop`, or the first used slot (1-based) that has
// no item or no whole number 0..255; then nothing must be written.
struct SaveValues {
  ShopSlots bytes;
  int emptySlot = 0;
  bool ok() const { return emptySlot == 0; }
};
SaveValues SaveValuesFor(int shop, const SlotInputs& inputs);

}  // namespace varnel
