// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialogue encoding as a hex editor's table file (.tbl), made from the
// decoder's text of each byte, so it says what decode says.

#include <QString>

namespace varnel {

// One line per byte that has a text, in byte order, LF line ends, UTF-8:
//  - "XX=text" (a multi-byte token would be "XXYY=text");
//  - "*XX" for a byte that is a line break and nothing else (Thingy's
//    newline mark);
//  - "XX=\n " for a line break with more text: the break written "\n", a
//    backslash "\\", since no line can hold a line end.
// A "=" in a text stays: the key ends at the first one. Bytes with no text
// (the game's control codes) have no line, and no "#" comments are written:
// Thingy reads a lone "#" as an option.
QString DialogueTableFile();

}  // namespace varnel
