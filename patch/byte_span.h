// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Stretches of an image that a patch wrote. Everything else a patch leaves
// as it was, so counting or listing its changes need compare only these,
// not two whole images.

#include <QtGlobal>

#include <algorithm>
#include <vector>

namespace varnel {

// The bytes [begin, end).
struct ByteSpan {
  qsizetype begin = 0;
  qsizetype end = 0;
};

// Sorted, with stretches that overlap or touch made one.
inline void MergeSpans(std::vector<ByteSpan>& spans) {
  const auto earlier = [](const ByteSpan& a, const ByteSpan& b) { return a.begin < b.begin; };
  // A patch's own spans come in order; only a run of several needs sorting.
  if (!std::is_sorted(spans.begin(), spans.end(), earlier)) std::sort(spans.begin(), spans.end(), earlier);
  std::size_t kept = 0;
  for (const ByteSpan& span : spans) {
    if (span.end <= span.begin) continue;
    if (kept > 0 && span.begin <= spans[kept - 1].end) {
      spans[kept - 1].end = std::max(spans[kept - 1].end, span.end);
    } else {
      spans[kept++] = span;
    }
  }
  spans.resize(kept);
}

// Adds [begin, end) after the last span, joining it when they touch.
inline void AppendSpan(std::vector<ByteSpan>& spans, qsizetype begin, qsizetype end) {
  if (end <= begin) return;
  if (!spans.empty() && spans.back().end == begin) {
    spans.back().end = end;
  } else {
    spans.push_back({begin, end});
  }
}

}  // namespace varnel
