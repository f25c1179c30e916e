// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The internal header's two checksum words as a table of one entry, so that
// they are written as every field is.

#include "record_table.h"
#include "rom_header.h"

#include <array>
#include <cstdint>

namespace varnel {

// The complement (field 0), then the checksum (field 1).
extern const RecordTable ChecksumTable;
// The two words as stored in `header`, and as they should be for `computed`.
std::array<std::uint16_t, 2> StoredChecksumWords(const RomHeader& header);
std::array<std::uint16_t, 2> ChecksumWordsFor(std::uint16_t computed);

}  // namespace varnel
