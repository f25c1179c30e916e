// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "address_message.h"

#include "dialogs.h"
#include "rom_image.h"

namespace varnel {

QString AddressText(const QString& imagePath, std::uint32_t romOffset) {
  return QString::number(FileOffsetIn(imagePath, romOffset), 16).toUpper();
}

void ShowAddress(const QString& imagePath, std::uint32_t romOffset) {
  CurrentDialogs().Message(QStringLiteral("Varnel"), AddressText(imagePath, romOffset));
}

}  // namespace varnel
