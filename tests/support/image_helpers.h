// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers over synthetic images that several tests share.

#include "synthetic_image.h"

#include <memory>

namespace varnel::testing {

// The little-endian word at `at` of the image's file.
int ReadWord(const SyntheticImage& image, qint64 at);

// A headerless image (0x400000 bytes) holding `headered`'s first contents
// without their copier header, taken as its own reference.
std::unique_ptr<SyntheticImage> HeaderlessCopy(const SyntheticImage& headered);

// The pattern's MP words exceed 255, which a commit clamps; a game image's
// never do. Gives every character MP values that fit and takes them as the
// reference. `header` is 0x200 for a headered image, 0 for a headerless one.
void FittingMp(SyntheticImage& image, qint64 header = 0x200);

}  // namespace varnel::testing
