// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shop_table.h"

namespace varnel {

// Captions are kept as the shops have always been labelled, spellings and all.
const std::array<ShopEntry, kShopCount> ShopTable = {{
    {1, "Melchior's Weapon Millenial Fair, 1000 AD", 0xC2E9D, 2, true},
    {2, "Truce Market, 600 AD", 0xC2EA0, 8, true},
    {3, "'Porre Market, 1000 AD", 0xC2EA9, 9, true},
    {4, "Trann Dome, 2300 AD", 0xC2EB3, 7, true},
    {5, "Fritz's Shop, Truce 1000 AD", 0xC2EBB, 9, true},
    {6, "Dorino Village market, 600 AD", 0xC2EC5, 5, false},
    {7, "Porre Village Market, 600 AD", 0xC2ECB, 7, false},
    {8, "Zeal Enhasa, 12,000 BC", 0xC2ED3, 7, false},
    {9, "Ioka Village, 65 million BC.", 0xC2EDB, 3, false},
    {10, "Last Village, 12,000 BC (After Fall of Zeal & Dalton is Defeated)", 0xC2EDF, 16, false},
    {11, "Unused store.???", 0xC2EF0, 12, false},
    {12,
     "Enhansa Shop, Kajar Shop, and Last Village Shop (after fall of Zeal)... All these shops have the same",
     0xC2EFD, 7, false},
    {13, "Unused... But replace FlintEdge with Tonic and you have Porre Market 1000 AD...", 0xC2F05, 10,
     false},
    {14, "Terra Cave, 12,000 BC", 0xC2F10, 15, false},
    {15, "Choras Market, 1000AD", 0xC2F20, 8, false},
    {16, "Choras Market, 600AD", 0xC2F29, 8, false},
    {17, "Merchant in Leene Square during Millenial Fair", 0xC2F32, 3, false},
    {18, "Item Tent lene square", 0xC2F35, 4, false},
    {19, "Arris Dome, 2300 AD", 0xC2F3B, 8, false},
    {20, "Unused Shop???", 0xC2F44, 10, false},
    {21, "Medina Village, 1000 AD", 0xC2F4F, 13, false},
    {22, "", 0xC2F5D, 4, false},
    {23, "Black Omen (Nu's Shop)", 0xC2F62, 5, false},
}};

namespace {

// Slot s of every shop is a one-byte record of its own.
template <int Slot>
std::optional<RomOffset> SlotStart(int entry) {
  // entry is the 0-based index into ShopTable, and Slot is the 0-based field, while slotOffset
  // counts from 1, hence the +1 below. For example, entry 0 (shop 1) has firstOffset 0xC2E9D and 2
  // slots: Slot 0 gives 0xC2E9D, Slot 1 gives 0xC2E9E, and Slot 2 onward gives nullopt.
  const ShopEntry& shop = ShopTable[std::size_t(entry)];
  // Fields past the shop's slotCount have no record for this shop.
  if (Slot >= shop.slotCount) return std::nullopt;
  return RomOffset(shop.slotOffset(Slot + 1));
}

// Gives, for example, "Shop 1 (Melchior's Weapon Millenial Fair, 1000 AD)". Shop 22 has an empty
// caption, so it shows as "Shop 22 ()".
QString ShopName(int entry) {
  const ShopEntry& shop = ShopTable[std::size_t(entry)];
  return QStringLiteral("Shop %1 (%2)").arg(shop.number).arg(shop.captionText());
}

// A record start receives only the entry number, so the slot has to be fixed into the function
// itself. This expands to SlotStart<0> through SlotStart<15>, one per slot.
template <std::size_t... Slot>
constexpr std::array<RecordStart, sizeof...(Slot)> SlotStarts(std::index_sequence<Slot...> /*slots*/) {
  return {SlotStart<int(Slot)>...};
}

const std::array<RecordStart, kShopSlotLimit> kSlotRecords =
    SlotStarts(std::make_index_sequence<kShopSlotLimit>());

// The slot is both the field's record and its index. The slot divided by 8 chooses the group and
// the remainder chooses the row. So slot 9 (caption "Slot 10") goes to group 1, row 1.
constexpr FieldSpec Slot(const char* id, const char* caption, int slot) {
  return {.id = id,
          .caption = caption,
          .record = slot,
          .control = "Combo1",
          .index = slot,
          .group = slot / 8,
          .row = slot % 8};
}

const std::array<FieldSpec, kShopSlotLimit> kSlotFields = {
    Slot("slot_1", "Slot 1", 0),    Slot("slot_2", "Slot 2", 1),    Slot("slot_3", "Slot 3", 2),
    Slot("slot_4", "Slot 4", 3),    Slot("slot_5", "Slot 5", 4),    Slot("slot_6", "Slot 6", 5),
    Slot("slot_7", "Slot 7", 6),    Slot("slot_8", "Slot 8", 7),    Slot("slot_9", "Slot 9", 8),
    Slot("slot_10", "Slot 10", 9),  Slot("slot_11", "Slot 11", 10), Slot("slot_12", "Slot 12", 11),
    Slot("slot_13", "Slot 13", 12), Slot("slot_14", "Slot 14", 13), Slot("slot_15", "Slot 15", 14),
    Slot("slot_16", "Slot 16", 15),
};

}  // namespace

// imageEnd 0xC2F67 is one past shop 23's last byte: 0xC2F62 + 5 − 1 = 0xC2F66.
const RecordTable ShopSlotTable = {
    .name = "shops",
    .entryCount = kShopCount,
    .fields = kSlotFields,
    .records = kSlotRecords,
    .entryName = ShopName,
    .imageEnd = RomOffset(kShopImageEnd),
};

// Shop numbers are 1-based and ShopTable is kept in number order, so shop k is at index k − 1.
// Shop 23 maps to index 22, and 0 or 24 gives nullptr.
const ShopEntry* FindShop(int number) {
  if (number < 1 || number > kShopCount) return nullptr;
  return &ShopTable[std::size_t(number - 1)];
}

}  // namespace varnel
