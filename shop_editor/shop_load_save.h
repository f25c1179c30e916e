// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading and writing one shop's slot bytes, each in its own bracket.

#include "image_guard.h"
#include "open_image.h"
#include "result.h"
#include "shop_table.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace varnel {

// A shop's slot bytes, slot 1 first.
using ShopSlots = std::vector<std::uint8_t>;

// Reads shop `shop`'s slot bytes in slot order.
Result<ShopSlots> LoadShop(OpenImage& image, int shop);

// A shop's slot bytes as loaded (or last saved) and as chosen now, each
// exactly the shop's slot count.
struct SlotChoices {
  ShopSlots loaded;
  ShopSlots chosen;
};
// The slots whose chosen byte differs from the loaded one (0-based).
std::vector<int> ChangedSlots(const SlotChoices& choices);

// Writes, through the change path, the slots whose chosen byte differs
// from the loaded one, touching no other byte, as one step of the image's
// history; gives every slot's byte afterwards. A wrong count is refused
// before the file is opened.
Result<ShopSlots> SaveShop(OpenImage& image, int shop, const SlotChoices& choices, GuardQuestions& questions);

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
