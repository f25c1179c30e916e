// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_helpers.h"

#include "character_roster.h"

namespace varnel::testing {

int ReadWord(const SyntheticImage& image, qint64 at) {
  return image.byteAt(at) | (image.byteAt(at + 1) << 8);
}

std::unique_ptr<SyntheticImage> HeaderlessCopy(const SyntheticImage& headered) {
  auto headerless = std::make_unique<SyntheticImage>(kHeaderlessImageSize);
  headerless->poke(0, headered.original().mid(0x200));
  headerless->rebase();
  return headerless;
}

void FittingMp(SyntheticImage& image, qint64 header) {
  for (const std::int32_t start : CharacterStart) {
    image.poke(start - 0x200 + header + 5, QByteArray(1, '\0'));
    image.poke(start - 0x200 + header + 7, QByteArray(1, '\0'));
  }
  image.rebase();
}

}  // namespace varnel::testing
