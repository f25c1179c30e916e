// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The strength byte of items 0 to 147.

#include "record_table.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace varnel {

inline constexpr int kStrengthItemCount = 148;  // ids 0..147, the item list's entries
inline constexpr int kLastFiveByteItem = 90;    // ids above it use the 3-byte table

// Ids 0..90: 0xC0462 + 5 x id; ids 91..147: 0xC0681 + 3 x (id - 91).
std::uint32_t ItemStrengthOffset(int itemId);

// Items 0 to 147 with their strength byte.
extern const RecordTable StrengthTable;

// The answer's leading decimal number ("2.5", "12abc" gives 12); nullopt when
// cancelled or when it is zero, negative, empty or not a number. Above 255
// becomes 255; then halves round to the even neighbour, so 0.4 gives 0.
std::optional<std::uint8_t> StrengthFromAnswer(const std::optional<QString>& answer);

// "Give the " + upper-cased entry text + " what strength (1-255)?"
QString StrengthPrompt(const QString& entryText);

}  // namespace varnel
