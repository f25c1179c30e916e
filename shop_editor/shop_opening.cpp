// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shop_opening.h"

#include "image_opening.h"
#include "recent_images.h"
#include "shop_table.h"

namespace varnel {

// The note names the image already open, if there is one; an accepted path joins the recent list
// at once, before the caller settles unsaved choices, so it stays listed even when the user then
// cancels.
std::optional<ImageFile> AcceptShopImage(const QString& path, const StillOpen& stillOpen) {
  const QString note =
      stillOpen.path.isEmpty() ? QString() : QStringLiteral("Still open: %1").arg(stillOpen.path);
  std::optional<ImageFile> image =
      CheckAndReportImage(path, ShopSlotTable.imageEnd, QStringLiteral("Quillop"), note);
  if (image) RecentImages().add(image->path);
  return image;
}

}  // namespace varnel
