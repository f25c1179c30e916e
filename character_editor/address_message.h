// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Pop-up Addresses" messages: the exact offset a click concerns.

#include <QString>

#include <cstdint>

namespace varnel {

// The offset used for `romOffset` in the file at `imagePath` (0x200 lower
// without a copier header), in upper-case hexadecimal without prefix.
QString AddressText(const QString& imagePath, std::uint32_t romOffset);

// A message box under the program's title whose text is AddressText.
void ShowAddress(const QString& imagePath, std::uint32_t romOffset);

}  // namespace varnel
