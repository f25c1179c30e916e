// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "address_message.h"

#include "dialogs.h"
#include "rom_image.h"

namespace varnel {

// QString::number in base 16 writes lower-case digits, hence toUpper: an offset of 48879 shows as
// "BEEF", 4096 as "1000".
QString OffsetText(qint64 fileOffset) { return QString::number(fileOffset, 16).toUpper(); }

// The image's own fileOffset turns the ROM offset into a file offset before it is formatted.
QString AddressText(const ImageFile& image, RomOffset at) { return OffsetText(image.fileOffset(at)); }

void ShowAddress(const QString& title, const ImageFile& image, RomOffset at) {
  CurrentDialogs().Message(title, AddressText(image, at));
}

}  // namespace varnel
