// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The value, colour and clamp rules that every numeric field follows.

#include <QString>

#include <cstdint>

namespace varnel {

inline constexpr std::uint32_t kByteLimit = 255;
inline constexpr std::uint32_t kWordLimit = 65535;

enum class FieldColour { White, Red, Pink };

// The number formed by the text's leading digits; 0 for none. Saturates far
// above any limit, so an absurdly long text still reads as "too large".
std::uint64_t FieldValue(const QString& text);

// Red above the limit, else white. With `hpBand` (the enemy HP field only)
// 20000..65534 show pink; 65535 itself is white.
FieldColour ColourFor(std::uint64_t value, std::uint32_t limit, bool hpBand = false);

// The limit in decimal when the value exceeds it; otherwise the text as it is.
QString ClampFieldText(const QString& text, std::uint32_t limit);

}  // namespace varnel
