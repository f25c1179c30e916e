// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "token_lines.h"

#include "token_table.h"

#include <algorithm>

namespace varnel {

namespace {

// Rounding in sums of advances must not push a unit that fits onto the next line.
constexpr qreal kSlack = 1e-6;

qreal UnitWidth(QStringView text, qsizetype at, qsizetype length, const CharAdvances& advances) {
  qreal width = 0;
  for (qsizetype i = at; i < at + length; ++i) {
    const char16_t c = text[i].unicode();
    if (c < 128) {
      width += advances.ascii[c];
    } else {
      const char32_t code = length == 2 ? QChar::surrogateToUcs4(text[at], text[at + 1]) : c;
      return advances.other ? advances.other(code) : 0;
    }
  }
  return width;
}

// Lays out lines from the line start `start` (already in `lines`) to the
// end of `text`; stops early when `stop(position)` holds for a new line start.
template <typename Stop>
void WrapFrom(QStringView text, qsizetype start, const CharAdvances& advances, qreal width,
              std::vector<qsizetype>& lines, Stop stop) {
  const qsizetype n = text.size();
  qreal x = 0;
  bool empty = true;
  for (qsizetype at = start; at < n;) {
    const qsizetype length = TokenUnitLength(text, at);
    const qreal w = UnitWidth(text, at, length, advances);
    if (!empty && x + w > width + kSlack) {
      lines.push_back(at);
      if (stop(at)) return;
      x = 0;
    }
    x += w;
    empty = false;
    at += length;
  }
}

}  // namespace

TextChange CompareTexts(QStringView before, QStringView after) {
  const qsizetype shorter = std::min(before.size(), after.size());
  const char16_t* b = before.utf16();
  const char16_t* a = after.utf16();
  TextChange change;
  change.prefix = std::mismatch(b, b + shorter, a).first - b;
  const qsizetype room = shorter - change.prefix;
  const auto rb = std::make_reverse_iterator(b + before.size());
  const auto ra = std::make_reverse_iterator(a + after.size());
  change.suffix = std::mismatch(rb, rb + room, ra).first - rb;
  return change;
}

qsizetype TokenUnitLength(QStringView text, qsizetype at) {
  const QChar c = text[at];
  if (c == u'<') return TokenByteAt(text, at) ? 4 : 1;
  return CharacterLength(text, at);
}

std::vector<qsizetype> WrapTokenLines(QStringView text, qreal width, const CharAdvances& advances) {
  std::vector<qsizetype> lines{0};
  WrapFrom(text, 0, advances, width, lines, [](qsizetype) { return false; });
  return lines;
}

std::vector<qsizetype> RewrapTokenLines(const std::vector<qsizetype>& before, qsizetype beforeSize,
                                        QStringView after, TextChange change, qreal width,
                                        const CharAdvances& advances) {
  // Where a line ends depends on the unit that starts the next line, and a
  // unit reads up to 4 characters: a line stays when the next one starts
  // 4 or more characters ahead of the first changed character.
  const auto firstChanged = std::upper_bound(before.begin(), before.end(), change.prefix - 4);
  std::vector<qsizetype> lines(before.begin(), std::max(firstChanged, before.begin() + 1));
  const qsizetype delta = after.size() - beforeSize;
  const qsizetype unchangedFrom = after.size() - change.suffix;  // in `after`
  auto kept = before.end();
  WrapFrom(after, lines.back(), advances, width, lines, [&](qsizetype at) {
    // From here on the text is the old one moved by `delta`: so are its lines.
    if (at < unchangedFrom) return false;
    const auto old = std::lower_bound(before.begin(), before.end(), at - delta);
    if (old == before.end() || *old != at - delta) return false;
    kept = old;
    return true;
  });
  if (kept != before.end()) {
    for (auto it = kept + 1; it != before.end(); ++it) lines.push_back(*it + delta);
  }
  return lines;
}

}  // namespace varnel
