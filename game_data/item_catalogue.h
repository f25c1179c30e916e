// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 256 built-in item names shown by every item picker, in id order.

#include <QString>

#include <array>

namespace varnel {

inline constexpr int kItemCount = 256;

// Exact entry texts, trailing spaces and odd forms included:
// "001 = Wood Sword ", "061 = Masamune (medium)", "042 =", "073 =  ".
extern const std::array<const char*, kItemCount> ItemCatalogue;

// The item id an entry names: its first three characters read as decimal.
int ItemIdOfEntry(const QString& entry);

// The name in item `id`'s entry, without the id, the " = " and trailing
// spaces: "Wood Sword", "Masamune (medium)"; empty for a nameless entry.
QString ItemName(int id);

}  // namespace varnel
