// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the patch code words numbers in its messages, so every one reads alike.

#include <QString>

#include <cstdint>

namespace varnel {

// "0x454F46"
inline QString HexOffset(qint64 n) { return QStringLiteral("0x%1").arg(QString::number(n, 16).toUpper()); }
// "4194304 bytes (0x400000)"
inline QString ByteCount(qint64 n) { return QStringLiteral("%1 bytes (%2)").arg(n).arg(HexOffset(n)); }
// "CBF43926": as patchers and checksum tools print a CRC-32.
inline QString CrcText(std::uint32_t crc) {
  return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0')).toUpper();
}

}  // namespace varnel
