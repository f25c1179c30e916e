// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shop_opening.h"

#include "image_opening.h"
#include "shop_table.h"

namespace varnel {

bool AcceptShopImage(const QString& path, const QString& stillOpen) {
  const QString note = stillOpen.isEmpty() ? QString() : QStringLiteral("Still open: %1").arg(stillOpen);
  return CheckAndReportImage(path, kShopImageEnd, QStringLiteral("Quillop"), note);
}

}  // namespace varnel
