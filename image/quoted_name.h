// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text from outside the program (a file name, a typed word, a cell) as a
// message shows it. A line of a message is one problem: a name holding a
// line end must not end the line early and start a forged one, and a mark
// that turns the writing direction must not make the line read otherwise.

#include <QChar>
#include <QString>
#include <QStringView>

namespace varnel {

// `text` with control characters, line and paragraph separators and the
// marks of writing direction escaped as in C (\n, \t, \x1B, \u2028), and
// with the backslash and `quote` escaped too, so the escaping reads back
// one way.
QString EscapedText(QStringView text, QChar quote = u'"');

// "name" in double quotes, escaped: always one line.
QString QuotedName(QStringView name);

// 'word' in single quotes, escaped: a word the user typed or a file holds,
// as a message quotes it ("unknown table 'enemy'"). Always one line.
QString QuotedWord(QStringView word);

// The name alone when nothing in it needs escaping ("game.smc"), otherwise
// QuotedName(name): for a name that begins a line ("game.smc: line 3").
QString ShownName(QStringView name);

}  // namespace varnel
