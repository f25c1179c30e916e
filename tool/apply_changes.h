// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way varnel-tool writes to an image: import and checksum --fix
// both hand their fields here, so whatever guards a write guards both.

#include "image_change.h"
#include "rom_header.h"

#include <QString>

namespace varnel::tool {

// Writes `changes` to `image` through the change path, and nothing else: a
// backup beside the image before the first write, all or nothing, on the
// disk when it returns. `image` is the file as it was read, with the header
// kind that read gave, and the loaded values those read then: when any
// field's bytes in the file differ from both the loaded and the wanted
// value (another program changed the image since), nothing is written and
// the message says where. Nothing to write opens nothing.
Status ApplyChanges(OpenImage& image, ImageChanges& changes);

// The change line of a checksum the write kept right:
// "checksum: 0x1A2B -> 0x3C4D (kept right)".
QString KeptChecksumLine(std::uint16_t before, std::uint16_t after);

// Why the image at `path` with `header` is not written to: it does not look
// like the North American release, whose offsets these tables are. Empty
// when it does, or when `force` says to write anyway.
QString ReleaseRefusal(const QString& path, const RomHeader& header, bool force);

}  // namespace varnel::tool
