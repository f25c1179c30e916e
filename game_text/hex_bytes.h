// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Encoded dialogue as the hex pairs a hex editor pastes ("13 DE EF 4F"),
// or where the text holds a character that gives no byte.

#include <QString>
#include <QStringView>

#include <optional>

namespace varnel {

// A character of the input left in the token string as it was (a "(", a
// tab, a typed "<" that starts no token...), and where it is in the input.
struct UnconvertedCharacter {
  QString character;     // one character: two UTF-16 units for a surrogate pair
  qsizetype index = 0;   // 0-based, in UTF-16 units of the input
  qsizetype line = 1;    // 1-based; CR LF, a lone LF or a lone CR ends a line
  qsizetype column = 1;  // 1-based, in characters of that line
};

struct HexBytes {
  QString hex;                                      // upper-case pairs, one space between; empty for no bytes
  std::optional<UnconvertedCharacter> unconverted;  // set: `hex` is empty
};

// Encodes `text` (line breaks as CR LF, as EncodeDialogue takes it) and
// writes its bytes as hex pairs; when some character of `text` gives no
// byte (one no rule converts, a typed "<" included), gives the first such
// character instead.
HexBytes EncodeHexBytes(QStringView text);

// "the character "(" (U+0028) at line 2, column 5 is left unconverted";
// characters that do not print are named by their code only.
QString DescribeUnconverted(const UnconvertedCharacter& unconverted);

}  // namespace varnel
