// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How far two byte strings agree, eight bytes a step: the scan under every
// comparison of two images, which are mostly alike.

#include <QtGlobal>

#include <bit>
#include <cstdint>
#include <cstring>

namespace varnel {

inline std::uint64_t LoadEightBytes(const void* at) {
  std::uint64_t value = 0;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// How many bytes from `lhs` and `rhs` agree, up to `limit`. Most calls
// end within a few words; past those, a long agreeing stretch goes by
// memcmp a block at a time, which the C library runs on the widest vectors
// (a whole image compared this way costs a tenth of the word loop).
inline qsizetype CommonLength(const void* lhs, const void* rhs, qsizetype limit) {
  constexpr qsizetype kWordsFirst = 64;
  constexpr qsizetype kBlock = 512;
  const auto* x = static_cast<const std::uint8_t*>(lhs);
  const auto* y = static_cast<const std::uint8_t*>(rhs);
  qsizetype n = 0;
  const auto wordsUpTo = [&](qsizetype end) {
    for (; n + 8 <= end; n += 8) {
      const std::uint64_t diff = LoadEightBytes(x + n) ^ LoadEightBytes(y + n);
      // The first byte in memory is the low one on the little-endian machines this runs on.
      if (diff != 0) return n + std::countr_zero(diff) / 8;
    }
    return qsizetype(-1);
  };
  if (const qsizetype found = wordsUpTo(qMin(limit, kWordsFirst)); found >= 0) return found;
  while (n + kBlock <= limit && std::memcmp(x + n, y + n, std::size_t(kBlock)) == 0) n += kBlock;
  if (const qsizetype found = wordsUpTo(limit); found >= 0) return found;
  while (n < limit && x[n] == y[n]) ++n;
  return n;
}

}  // namespace varnel
