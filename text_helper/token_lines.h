// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lays a token string out in lines of a given width, breaking only between
// tokens: "<A7>" never ends one line and goes on in the next. Characters that
// are not part of a token may end a line anywhere (a surrogate pair stays whole).

#include "token_table.h"

#include <QStringView>

#include <array>
#include <functional>
#include <vector>

namespace varnel {

// Widths of characters in one font: a table for ASCII, a function for the rest.
struct CharAdvances {
  std::array<qreal, 128> ascii{};
  std::function<qreal(char32_t)> other;
};

// How two texts differ: both share their first `prefix` and their last
// `suffix` characters, and prefix + suffix fits in the shorter one.
struct TextChange {
  qsizetype prefix = 0;
  qsizetype suffix = 0;
};
TextChange CompareTexts(QStringView before, QStringView after);

// Characters from `at` that a line keeps together: 4 for a token, 2 for a
// surrogate pair, 1 otherwise.
qsizetype TokenUnitLength(QStringView text, qsizetype at);

// Lines laid out from the start of a text up to some point: the start of
// every line so far (the first at 0), and whether the last one is known to
// run to the end of the text. Lines further on are laid out when wanted.
struct TokenLines {
  std::vector<qsizetype> starts{0};
  bool complete = false;
};

// Lays out further lines of `lines` until one starts past `until` or the
// text ends. Each line holds as many whole units as fit in `width`, at
// least one.
void WrapTokenLinesPast(QStringView text, qreal width, const CharAdvances& advances, TokenLines& lines,
                        qsizetype until);

// The start of every line, the first at 0 (an empty text has one line).
std::vector<qsizetype> WrapTokenLines(QStringView text, qreal width, const CharAdvances& advances);

// The lines of `after` from the lines of `before` (`beforeSize` characters
// long): lines ahead of the change are kept, lines are laid out again from
// there until one starts where a line started before (the rest are the old
// ones moved by the change in length) or one starts past `until` (the rest
// are left to be laid out when wanted). A prefix of WrapTokenLines(after).
struct Rewrap {
  qsizetype beforeSize = 0;
  TextChange change;
  qsizetype until = 0;
};
TokenLines RewrapTokenLines(const TokenLines& before, QStringView after, Rewrap rewrap, qreal width,
                            const CharAdvances& advances);

// All the lines of `after`, from all the lines of `before`. Equal to WrapTokenLines(after).
std::vector<qsizetype> RewrapTokenLines(const std::vector<qsizetype>& before, qsizetype beforeSize,
                                        QStringView after, TextChange change, qreal width,
                                        const CharAdvances& advances);

}  // namespace varnel
