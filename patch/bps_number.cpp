// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bps_number.h"

namespace varnel {

void AppendBpsNumber(QByteArray& out, std::uint64_t value) {
  for (;;) {
    const auto low = char(value & 0x7F);
    value >>= 7;
    if (value == 0) {
      out.append(char(low | 0x80));
      return;
    }
    out.append(low);
    --value;
  }
}

int BpsNumberSize(std::uint64_t value) {
  int size = 1;
  while ((value >>= 7) != 0) {
    --value;
    ++size;
  }
  return size;
}

BpsNumber ReadBpsNumber(QByteArrayView bytes, qsizetype at) {
  std::uint64_t result = 0;
  std::uint64_t shift = 1;
  for (qsizetype i = at; i < bytes.size(); ++i) {
    const auto byte = std::uint8_t(bytes[i]);
    const std::uint64_t part = (byte & 0x7Fu) * shift;
    // Every step must stay within 64 bits: a longer number is no size or
    // offset any image has, and wrapping would make it a small one.
    if (part / shift != (byte & 0x7Fu) || result + part < result) return {BpsNumberRead::TooLarge};
    result += part;
    if ((byte & 0x80) != 0) return {BpsNumberRead::Ok, result, i + 1};
    if (shift > (std::uint64_t(1) << 56)) return {BpsNumberRead::TooLarge};
    shift <<= 7;
    if (result + shift < result) return {BpsNumberRead::TooLarge};
    result += shift;
  }
  return {BpsNumberRead::CutShort};
}

}  // namespace varnel
