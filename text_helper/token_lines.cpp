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
// end of `text`; stops early when `stop(position)` holds for a new line
// start. True when it reached the end.
template <typename Stop>
bool WrapFrom(QStringView text, qsizetype start, const CharAdvances& advances, qreal width,
              std::vector<qsizetype>& lines, Stop stop) {
  const qsizetype n = text.size();
  qreal x = 0;
  bool empty = true;
  for (qsizetype at = start; at < n;) {
    const qsizetype length = TokenUnitLength(text, at);
    const qreal w = UnitWidth(text, at, length, advances);
    if (!empty && x + w > width + kSlack) {
      lines.push_back(at);
      if (stop(at)) return false;
      x = 0;
    }
    x += w;
    empty = false;
    at += length;
  }
  return true;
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

void WrapTokenLinesPast(QStringView text, qreal width, const CharAdvances& advances, TokenLines& lines,
                        qsizetype until) {
  if (lines.complete || lines.starts.back() > until) return;
  lines.complete = WrapFrom(text, lines.starts.back(), advances, width, lines.starts,
                            [&](qsizetype at) { return at > until; });
}

std::vector<qsizetype> WrapTokenLines(QStringView text, qreal width, const CharAdvances& advances) {
  TokenLines lines;
  WrapTokenLinesPast(text, width, advances, lines, text.size());
  return std::move(lines.starts);
}

TokenLines RewrapTokenLines(const TokenLines& before, QStringView after, Rewrap rewrap, qreal width,
                            const CharAdvances& advances) {
  // Where a line ends depends on the unit that starts the next line, and a
  // unit reads up to 4 characters: a line stays when the next one starts
  // 4 or more characters ahead of the first changed character.
  const std::vector<qsizetype>& old = before.starts;
  const TextChange change = rewrap.change;
  const auto firstChanged = std::upper_bound(old.begin(), old.end(), change.prefix - 4);
  TokenLines lines;
  lines.starts.assign(old.begin(), std::max(firstChanged, old.begin() + 1));
  if (firstChanged == old.end() && !before.complete) return lines;  // the change lies past the lines known
  const qsizetype delta = after.size() - rewrap.beforeSize;
  const qsizetype unchangedFrom = after.size() - change.suffix;  // in `after`
  auto kept = old.end();
  lines.complete = WrapFrom(after, lines.starts.back(), advances, width, lines.starts, [&](qsizetype at) {
    if (at >= unchangedFrom) {
      // From here on the text is the old one moved by `delta`: so are its lines.
      const auto same = std::lower_bound(old.begin(), old.end(), at - delta);
      if (same != old.end() && *same == at - delta) {
        kept = same;
        return true;
      }
    }
    return at > rewrap.until;
  });
  if (kept != old.end()) {
    for (auto it = kept + 1; it != old.end(); ++it) lines.starts.push_back(*it + delta);
    lines.complete = before.complete;
  }
  return lines;
}

std::vector<qsizetype> RewrapTokenLines(const std::vector<qsizetype>& before, qsizetype beforeSize,
                                        QStringView after, TextChange change, qreal width,
                                        const CharAdvances& advances) {
  TokenLines all{.starts = before, .complete = true};
  TokenLines lines = RewrapTokenLines(
      all, after, {.beforeSize = beforeSize, .change = change, .until = after.size()}, width, advances);
  return std::move(lines.starts);
}

}  // namespace varnel
