// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Quillop's gate for opening an image: File > Open, a drop on the window
// and the command line's FILE all pass here.

#include "rom_image.h"

#include <QString>

#include <optional>

namespace varnel {

// The image Quillop has open while another is being opened; an empty path
// when none is.
struct StillOpen {
  QString path;
};

// Checks `path` (CheckAndReportImage with the shop editor's offsets); a
// refused file is reported under "Quillop", naming the image that stays
// open, when there is one. Gives the image as opened, or nullopt.
std::optional<ImageFile> AcceptShopImage(const QString& path, const StillOpen& stillOpen);

}  // namespace varnel
