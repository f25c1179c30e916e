// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Typed English dialogue to the game's text tokens, and how much it shrinks.
// A pure function: the whole text is encoded from scratch on every call.

#include <QString>
#include <QStringView>

#include <vector>

namespace varnel {

struct EncodeResult {
  QString tokens;        // tokens, with any character no rule converts left in place
  qint64 charCount = 0;  // characters of the input; CR and LF count one each
  qint64 byteCount = 0;  // number of "<" in `tokens`
};

// Runs the 189 substitution passes of TokenTable() in order, then the final
// walk (digits, "A" to "F", alternating double quotes). Counts are 64-bit,
// so texts of any length are encoded in full.
EncodeResult EncodeDialogue(QStringView text);

// For each character of EncodeDialogue(text).tokens, the position in `text`
// of the character (or the start of the matched find text) it comes from.
// Slower than EncodeDialogue: meant for telling the user where a character is.
std::vector<qsizetype> TokenSources(QStringView text);

// The text with every line break as CR LF, as EncodeDialogue takes it,
// whether it came as LF (the input box, a Unix file) or as CR LF already.
// A lone CR is no line break here: it stays, and nothing converts it.
QString DialogueLineBreaks(QString text);

// "char=3  bytes=1  {33%}". Only meaningful for a char count of 1 or more;
// gives an empty text otherwise.
QString FormatStatistics(qint64 charCount, qint64 byteCount);

}  // namespace varnel
