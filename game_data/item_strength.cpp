// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "item_strength.h"

#include "character_roster.h"
#include "item_catalogue.h"
#include "rom_image.h"

#include <array>
#include <cmath>
#include <limits>

namespace varnel {
namespace {

// The number at the start of `text` (after blanks): sign, digits, fraction.
// 0 when the text does not begin with a number.
double LeadingNumber(const QString& text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
  const qsizetype start = i;
  const bool negative = i < n && text[i] == QLatin1Char('-');
  if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) ++i;
  bool digits = false;
  bool wholePart = false;  // a non-zero digit before the point
  while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
    wholePart = wholePart || text[i] != QLatin1Char('0');
    ++i;
    digits = true;
  }
  if (i < n && text[i] == QLatin1Char('.')) {
    ++i;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
      ++i;
      digits = true;
    }
  }
  if (!digits) return 0;
  bool ok = false;
  const double value = text.mid(start, i - start).toDouble(&ok);
  if (ok) return value;
  // Only a number beyond a double's range fails here: too large (309 digits
  // or more) is larger than any limit; too small is nothing.
  if (!wholePart) return 0;
  return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
}

double RoundHalfToEven(double v) {
  const double floor = std::floor(v);
  const double rest = v - floor;
  if (rest > 0.5) return floor + 1;
  if (rest < 0.5) return floor;
  return std::fmod(floor, 2) == 0 ? floor : floor + 1;
}

std::optional<RomOffset> StrengthStart(int itemId) { return RomOffset(ItemStrengthOffset(itemId)); }

const std::array<RecordStart, 1> kStrengthRecord = {StrengthStart};

const std::array<FieldSpec, 1> kStrengthFields = {
    FieldSpec{.id = "strength", .caption = "Strength"},
};

}  // namespace

const RecordTable StrengthTable = {
    .name = "strength",
    .entryCount = kStrengthItemCount,
    .fields = kStrengthFields,
    .records = kStrengthRecord,
    .entryName = ItemName,
    .imageEnd = RomOffset(kCharacterImageEnd),
};

std::uint32_t ItemStrengthOffset(int itemId) {
  if (itemId <= kLastFiveByteItem) return 0xC0462 + 5 * std::uint32_t(itemId);
  return 0xC0681 + 3 * std::uint32_t(itemId - (kLastFiveByteItem + 1));
}

std::optional<std::uint8_t> StrengthFromAnswer(const std::optional<QString>& answer) {
  if (!answer) return std::nullopt;
  double value = LeadingNumber(*answer);
  if (!(value > 0)) return std::nullopt;
  if (value > 255) value = 255;
  return std::uint8_t(RoundHalfToEven(value));
}

QString StrengthPrompt(const QString& entryText) {
  return QStringLiteral("Give the ") + entryText.toUpper() + QStringLiteral(" what strength (1-255)?");
}

}  // namespace varnel
