// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How much of an image differs from its original, in game terms, for the
// windows' status line.

#include "open_image.h"
#include "original_image.h"

#include <QString>

namespace varnel {

// "12 enemies, 3 characters, 2 shops differ from the original" (", the
// money" joins when it differs), or "Nothing differs from the original";
// every table read in one bracket of `image`.
Result<QString> OriginalSummary(OpenImage& image, const OriginalImage& original);

}  // namespace varnel
