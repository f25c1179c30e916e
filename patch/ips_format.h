// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame of an IPS patch, shared by its encoder and decoder:
//   "PATCH", records, "EOF", and optionally a 3-byte size to cut the
//   result to. A record is a 3-byte offset and a 2-byte length, both
//   big-endian, then that many bytes; a length of 0 makes it a run: a
//   2-byte count and the one byte to repeat.

#include <QByteArrayView>

#include <cstdint>

namespace varnel {

inline constexpr QByteArrayView kIpsMagic("PATCH");
inline constexpr QByteArrayView kIpsEnd("EOF");
// Three bytes of offset reach no further.
inline constexpr std::uint32_t kIpsAddressLimit = 0x1000000;
// A record at this offset would begin with the bytes "EOF" and read as the
// end of the patch.
inline constexpr std::uint32_t kIpsEofOffset = 0x454F46;
inline constexpr std::uint32_t kIpsLongestRecord = 0xFFFF;

}  // namespace varnel
