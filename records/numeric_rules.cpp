// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "numeric_rules.h"

namespace varnel {

std::uint64_t FieldValue(const QString& text) {
  constexpr std::uint64_t kCeiling = 1'000'000'000'000ull;
  std::uint64_t value = 0;
  for (const QChar c : text) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) break;
    value = value * 10 + std::uint64_t(c.unicode() - '0');
    if (value > kCeiling) value = kCeiling;
  }
  return value;
}

FieldColour ColourFor(std::uint64_t value, std::uint32_t limit, bool hpBand) {
  if (hpBand && value > 19999 && value < 65535) return FieldColour::Pink;
  return value > limit ? FieldColour::Red : FieldColour::White;
}

QString ClampFieldText(const QString& text, std::uint32_t limit) {
  return FieldValue(text) > limit ? QString::number(limit) : text;
}

}  // namespace varnel
