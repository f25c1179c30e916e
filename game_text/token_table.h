// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's dialogue encoding as data: the ordered substitution rules and
// the per-character rules of the final walk.

#include <QChar>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace varnel {

// One substitution: every occurrence of `find` becomes the token of `byte`.
struct TokenRule {
  QString find;
  std::uint8_t byte;
};

// The 189 rules in order of application; the order decides overlaps.
const std::vector<TokenRule>& TokenTable();

// Final walk: digits and the capitals "A" to "F", one character at a time.
std::optional<std::uint8_t> FinalWalkByte(QChar c);
inline constexpr std::uint8_t kOpeningQuoteByte = 0xE1;
inline constexpr std::uint8_t kClosingQuoteByte = 0xE2;

// "<" + two upper-case hex digits + ">".
std::array<char16_t, 4> TokenChars(std::uint8_t byte);
QString TokenText(std::uint8_t byte);

// UTF-16 units of the one character at `at`: 2 for a surrogate pair, 1
// otherwise (a lone surrogate too, even the last unit of the text).
inline qsizetype CharacterLength(QStringView text, qsizetype at) {
  return at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate() ? 2 : 1;
}

// 0 to 15 for a hex digit of either case; -1 for any other character.
// Inline: the decoder asks it of every character of its input.
inline int HexDigitValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'A' && u <= u'F') return 10 + (u - u'A');
  if (u >= u'a' && u <= u'f') return 10 + (u - u'a');
  return -1;
}

// The byte of the token starting at `at`, when the four characters there
// form one (upper-case digits, as the encoder writes them); nullopt
// otherwise (also past the end).
std::optional<std::uint8_t> TokenByteAt(QStringView text, qsizetype at);

}  // namespace varnel
