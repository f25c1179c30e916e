// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The variable-length numbers of a BPS patch: seven bits a byte, lowest
// first, the top bit set on the last byte, and one added per continuation
// so that every number has exactly one spelling.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>

namespace varnel {

void AppendBpsNumber(QByteArray& out, std::uint64_t value);
// How many bytes AppendBpsNumber writes for `value`.
int BpsNumberSize(std::uint64_t value);

enum class BpsNumberRead {
  Ok,
  CutShort,  // `bytes` ended before the number's last byte
  TooLarge,  // the number does not end within 64 bits
};
struct BpsNumber {
  BpsNumberRead outcome = BpsNumberRead::CutShort;
  std::uint64_t value = 0;
  qsizetype end = 0;  // one past its last byte, when read
};
// The number that starts at `at` in `bytes`.
BpsNumber ReadBpsNumber(QByteArrayView bytes, qsizetype at);

}  // namespace varnel
