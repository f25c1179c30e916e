// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `encode --hex` goes through this one function.
//
// STAND-IN: the text helper is getting its own function for "Copy as Hex
// Bytes" (a text to hex pairs, or the first character no rule converts and
// where). When it lands, EncodeAsHexPairs forwards to it and this file's
// .cpp shrinks to that call; the tool's tests stay as they are.

#include <QString>
#include <QStringView>

namespace varnel::tool {

struct HexPairs {
  QString hex;                 // "13 DE EF", when every character is converted
  qsizetype unconverted = -1;  // else the index of the first one no rule converts
  bool ok() const { return unconverted < 0; }
};

// `text` has its line breaks as CR LF, as EncodeDialogue takes them.
HexPairs EncodeAsHexPairs(QStringView text);

}  // namespace varnel::tool
