// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pieces of a BPS patch written by hand, for tests that build one byte by
// byte from the format's description.

#include "bps_number.h"
#include "crc32.h"

#include <QByteArray>

#include <cstdint>

namespace varnel::testing {

inline QByteArray Number(std::uint64_t value) {
  QByteArray bytes;
  AppendBpsNumber(bytes, value);
  return bytes;
}

inline QByteArray Le32(std::uint32_t value) {
  QByteArray bytes;
  for (int i = 0; i < 4; ++i) bytes.append(char((value >> (8 * i)) & 0xFF));
  return bytes;
}

// `body` (magic to the last action) with the three CRC-32s: of `source`
// and `target`, then the patch's own.
inline QByteArray Sealed(QByteArray body, const QByteArray& source, const QByteArray& target) {
  body += Le32(Crc32(source)) + Le32(Crc32(target));
  return body + Le32(Crc32(body));
}

}  // namespace varnel::testing
