// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shop_load_save.h"

namespace varnel {
namespace {

Status NoSuchShop(int shop) { return Status::Failure(QStringLiteral("There is no shop %1.").arg(shop)); }

}  // namespace

Status LoadShop(const ImageFile& image, int shop, ShopSlots& slotBytes) {
  const ShopEntry* entry = FindShop(shop);
  if (!entry) return NoSuchShop(shop);
  TableValues values(ShopSlotTable);
  Status status = LoadTable(ShopSlotTable, values, image);
  if (status.ok()) {
    const std::span<const std::int32_t> shown = values.row(shop - 1).first(std::size_t(entry->slotCount));
    slotBytes.assign(shown.begin(), shown.end());
  }
  return status;
}

std::vector<int> ChangedSlots(const SlotChoices& choices) {
  std::vector<int> changed;
  for (std::size_t s = 0; s < choices.chosen.size() && s < choices.loaded.size(); ++s) {
    if (choices.chosen[s] != choices.loaded[s]) changed.push_back(int(s));
  }
  return changed;
}

GuardedWrite SaveShop(const ImageFile& image, int shop, const SlotChoices& choices,
                      GuardQuestions& questions) {
  const ShopEntry* entry = FindShop(shop);
  if (!entry) return {NoSuchShop(shop), {}};
  const auto count = std::size_t(entry->slotCount);
  if (choices.chosen.size() != count || choices.loaded.size() != count) {
    return {Status::Failure(QStringLiteral("Shop %1 has %2 slots, not %3; nothing was saved.")
                                .arg(shop)
                                .arg(entry->slotCount)
                                .arg(choices.chosen.size())),
            {}};
  }
  std::vector<FieldChange> changes;
  for (const int s : ChangedSlots(choices)) {
    const FieldSpec& field = ShopSlotTable.field(s);
    changes.push_back({*ShopSlotTable.fieldStart(field, shop - 1), &field, choices.loaded[std::size_t(s)],
                       choices.chosen[std::size_t(s)], ShopSlotTable.entryName(shop - 1)});
  }
  const GuardedWrite written = WriteFieldChanges(image, ShopSlotTable.imageEnd, changes, questions);
  GuardedWrite result{written.status,
                      std::vector<std::uint16_t>(choices.loaded.begin(), choices.loaded.end())};
  if (!written.status.ok()) return result;
  const std::vector<int> changed = ChangedSlots(choices);
  for (std::size_t i = 0; i < changed.size(); ++i) result.now[std::size_t(changed[i])] = written.now[i];
  return result;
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
