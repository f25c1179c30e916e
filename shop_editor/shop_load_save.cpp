// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shop_load_save.h"

#include "image_change.h"

#include <algorithm>

namespace varnel {
namespace {

// Shared by LoadShop and SaveShop for a shop number that FindShop does not know.
Fault NoSuchShop(int shop) { return Fail(QStringLiteral("There is no shop %1.").arg(shop)); }

// A shop's slot bytes as the values of its entry in the slot table.
std::array<std::uint16_t, kShopSlotLimit> SlotValues(const ShopSlots& slotBytes) {
  // Value-initialised, so slots past the given bytes hold 0; each byte is widened to a table
  // value. Expects at most kShopSlotLimit bytes.
  std::array<std::uint16_t, kShopSlotLimit> values{};
  std::copy(slotBytes.begin(), slotBytes.end(), values.begin());
  return values;
}

}  // namespace

Result<ShopSlots> LoadShop(OpenImage& image, int shop) {
  const ShopEntry* entry = FindShop(shop);
  if (!entry) return NoSuchShop(shop);
  const Result<TableValues> values = LoadTable(ShopSlotTable, image);
  if (!values.ok()) return Fail(values.message());
  // Keeps only the shop's own slots: the row may hold up to kShopSlotLimit values, and only the
  // first slotCount belong to this shop.
  const std::span<const std::uint16_t> stored = values->row(shop - 1).first(std::size_t(entry->slotCount));
  return ShopSlots(stored.begin(), stored.end());
}

// Compares only up to the shorter of the two lists; for loaded {1,2,3} and chosen {1,5,3} it gives
// {1}.
std::vector<int> ChangedSlots(const SlotChoices& choices) {
  std::vector<int> changed;
  for (std::size_t s = 0; s < choices.chosen.size() && s < choices.loaded.size(); ++s) {
    if (choices.chosen[s] != choices.loaded[s]) changed.push_back(int(s));
  }
  return changed;
}

Result<ShopSlots> SaveShop(OpenImage& image, int shop, const SlotChoices& choices,
                           GuardQuestions& questions) {
  const ShopEntry* entry = FindShop(shop);
  if (!entry) return NoSuchShop(shop);
  const auto count = std::size_t(entry->slotCount);
  // Checked before WriteChanges is called, so a shop with 8 slots given 10 choices writes nothing
  // and names both counts.
  if (choices.chosen.size() != count || choices.loaded.size() != count) {
    return Fail(QStringLiteral("Shop %1 has %2 slots, not %3; nothing was saved.")
                    .arg(shop)
                    .arg(entry->slotCount)
                    .arg(choices.chosen.size()));
  }
  const std::array<std::uint16_t, kShopSlotLimit> loaded = SlotValues(choices.loaded);
  const std::array<std::uint16_t, kShopSlotLimit> wanted = SlotValues(choices.chosen);
  ImageChanges changes;
  // Loaded values as the row's before and chosen ones as its after, in one change, so WriteChanges
  // can tell which slots differ.
  const std::size_t row = changes.addRow(ShopSlotTable, shop - 1, loaded, wanted);
  if (Status written = WriteChanges(image, changes, questions, shop); !written.ok())
    return Fail(written.message());
  // Reads the row as it stands after the write, which can differ from `wanted`; only the shop's
  // slotCount values are returned.
  const std::span<const std::uint16_t> now = changes.rowNow(row);
  return ShopSlots(now.begin(), now.begin() + entry->slotCount);
}

// An unknown shop gives no bytes and an emptySlot of 0, so ok() is true with nothing to save.
SaveValues SaveValuesFor(int shop, const SlotInputs& inputs) {
  SaveValues values;
  const ShopEntry* entry = FindShop(shop);
  if (!entry) return values;
  for (int s = 1; s <= entry->slotCount; ++s) {
    const auto i = std::size_t(s - 1);
    bool isNumber = false;
    const uint value = inputs.numberTexts[i].toUInt(&isNumber, 10);
    // A box showing "-1" (no item) or "300" fails here; for texts "3" then "x" the result is
    // emptySlot 2 with no bytes, so no partial list reaches Save.
    if (!inputs.hasItem[i] || !isNumber || value > 255) {
      values.bytes.clear();
      values.emptySlot = s;
      return values;
    }
    values.bytes.push_back(std::uint8_t(value));
  }
  return values;
}

}  // namespace varnel
