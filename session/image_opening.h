// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one gate every way of opening an image passes: the chooser's
// double-click, Enter and drop, the command-line FILE, and Quillop's
// File > Open, drop and FILE. Checks added here apply to all of them.

#include "rom_image.h"
#include "rom_location.h"

#include <QString>

#include <optional>

namespace varnel {

// Checks `path` for a program whose records end before `romEnd` and gives
// the image as opened: the header kind that the same look at the file
// found, kept for the program's run. A refused file is reported through the
// dialog seam under `title`, followed by `note` when it is not empty; then
// the result is nullopt. A file that does not look like the North American
// release asks Open Anyway or Cancel.
std::optional<ImageFile> CheckAndReportImage(const QString& path, RomOffset romEnd, const QString& title,
                                             const QString& note = QString());

// Varnel and Varnel_Char: the location of an accepted image (its absolute
// path), or nullopt after the refusal was reported under "Open".
std::optional<RomLocation> AcceptRomImage(const QString& path, RomOffset romEnd);

}  // namespace varnel
