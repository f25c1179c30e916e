// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "crc32.h"

#include <zlib.h>

namespace varnel {

std::uint32_t Crc32(QByteArrayView bytes, std::uint32_t crc) {
  // zlib gives its initial value, not `crc`, for a null buffer, which an empty view may have.
  if (bytes.isEmpty()) return crc;
  // crc32_z takes the length as a size_t, so an image of any size goes in one call.
  return std::uint32_t(crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), std::size_t(bytes.size())));
}

}  // namespace varnel
