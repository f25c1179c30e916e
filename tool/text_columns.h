// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Columns of a text being read, as editors count them: characters from the
// line's start, 1-based, a surrogate pair one.

#include <QStringView>

namespace varnel::tool {

class ColumnCounter {
 public:
  // The column of `at` in `text`, on the line starting at `lineStart`:
  // counted on from the last place asked, so a long line costs its length
  // once.
  qsizetype at(QStringView text, qsizetype lineStart, qsizetype at) {
    if (countedTo_ < lineStart || countedTo_ > at) {
      countedTo_ = lineStart;
      column_ = 1;
    }
    for (; countedTo_ < at; ++countedTo_) {
      if (!text[countedTo_].isLowSurrogate()) ++column_;
    }
    return column_;
  }

 private:
  qsizetype countedTo_ = 0;  // column_ is the column there
  qsizetype column_ = 1;
};

}  // namespace varnel::tool
