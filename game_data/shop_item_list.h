// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names offered by every item list; a name's position is its item id.

#include <QStringList>

#include <array>

namespace varnel {

inline constexpr int kShopItemCount = 232;  // ids 0..231; 232..255 have no name

// Duplicates ("Masamune", "Fist", "Slasher", "Nothing") are told apart only
// by position, so the list must never be sorted or deduplicated.
extern const std::array<const char*, kShopItemCount> ShopItemList;

QStringList ShopItemNames();

}  // namespace varnel
