// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CRC-32 as patches and their users quote it (the one of zip and PNG),
// taken from the zlib that Qt already needs.

#include <QByteArrayView>

#include <cstdint>

namespace varnel {

// The CRC-32 of `bytes`; continues `crc` when given the CRC of the bytes before.
std::uint32_t Crc32(QByteArrayView bytes, std::uint32_t crc = 0);

}  // namespace varnel
