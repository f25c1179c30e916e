// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialog that changes one item's strength byte.

#include "open_image.h"

#include <QString>

namespace varnel {

// Asks for the new strength of the list entry `listIndex` (its id) and writes
// it through the image guard. Does nothing without a selected entry (-1).
// The image is not held open while the user answers: one bracket reads, a
// second one writes.
void EditItemStrength(int listIndex, const QString& entryText, bool showAddress, OpenImage& image);

}  // namespace varnel
