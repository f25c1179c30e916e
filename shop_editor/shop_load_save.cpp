// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shop_load_save.h"

namespace varnel {
namespace {

RomStatus NoSuchShop(int shop) {
  return RomStatus::Failure(QStringLiteral("There is no shop %1.").arg(shop));
}

}  // namespace

RomStatus CheckShopImage(const QString& path) { return CheckRomImage(path, ShopSlotTable.imageEnd); }

RomStatus LoadShop(const QString& path, int shop, ShopSlots& slotBytes) {
  const ShopEntry* entry = FindShop(shop);
  if (!entry) return NoSuchShop(shop);
  TableValues values(ShopSlotTable);
  RomStatus status = LoadTable(ShopSlotTable, values, path);
  if (status.ok) {
    const std::span<const std::int32_t> shown = values.row(shop - 1).first(std::size_t(entry->slotCount));
    slotBytes.assign(shown.begin(), shown.end());
  }
  return status;
}

RomStatus SaveShop(const QString& path, int shop, const ShopSlots& slotBytes) {
  const ShopEntry* entry = FindShop(shop);
  if (!entry) return NoSuchShop(shop);
  if (slotBytes.size() != std::size_t(entry->slotCount)) {
    return RomStatus::Failure(QStringLiteral("Shop %1 has %2 slots, not %3; nothing was saved.")
                                  .arg(shop)
                                  .arg(entry->slotCount)
                                  .arg(slotBytes.size()));
  }
  std::vector<std::int32_t> values(slotBytes.begin(), slotBytes.end());
  values.resize(kShopSlotLimit);
  return WithRomImage(path, ShopSlotTable.imageEnd,
                      [&](RomImage& image) { WriteEntry(image, ShopSlotTable, shop - 1, values); });
}

SaveValues SaveValuesFor(int shop, const SlotInputs& inputs) {
  SaveValues values;
  const ShopEntry* entry = FindShop(shop);
  if (!entry) return values;
  for (int s = 1; s <= entry->slotCount; ++s) {
    const auto i = std::size_t(s - 1);
    bool isNumber = false;
    const uint value = inputs.numberTexts[i].toUInt(&isNumber, 10);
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
