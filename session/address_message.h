// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The "Pop-up Addresses" messages of the enemy and character editors: the
// exact offset a click concerns, under the window's box title.

#include "rom_image.h"

#include <QString>

#include <cstdint>

namespace varnel {

// A file offset as users see it: upper-case hexadecimal without prefix.
QString OffsetText(qint64 fileOffset);

// The offset used for `at` in `image` (0x200 lower
// without a copier header), in upper-case hexadecimal without prefix.
QString AddressText(const ImageFile& image, RomOffset at);

// A message box under `title` whose text is AddressText.
void ShowAddress(const QString& title, const ImageFile& image, RomOffset at);

}  // namespace varnel
