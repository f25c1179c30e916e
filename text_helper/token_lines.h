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

// The start of every line, the first at 0 (an empty text has one line).
// Each line holds as many whole units as fit in `width`, at least one.
std::vector<qsizetype> WrapTokenLines(QStringView text, qreal width, const CharAdvances& advances);

// The lines of `after` from the lines of `before` (`beforeSize` characters
// long): lines ahead of the change are kept, lines are laid out again from
// there until one starts where a line started before, and the rest are the
// old ones moved by the change in length. Equal to WrapTokenLines(after).
std::vector<qsizetype> RewrapTokenLines(const std::vector<qsizetype>& before, qsizetype beforeSize,
                                        QStringView after, TextChange change, qreal width,
                                        const CharAdvances& advances);

}  // namespace varnel
