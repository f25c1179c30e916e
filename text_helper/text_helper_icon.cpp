// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_helper_icon.h"

#include "window_style.h"

#include <QPainter>
#include <QPainterPath>

namespace varnel {
namespace {

// The rounded bubble and its tail are merged into one outline, so the border runs around both
// without a line across the join, and "<A7>" is centred in bold fixed-pitch type in the bubble's
// rectangle.
void DrawIcon(QPainter& p) {
  QPainterPath bubble;
  bubble.addRoundedRect(QRectF(1.5, 2.5, 29, 21), 5, 5);
  QPainterPath tail;
  tail.moveTo(7, 22);
  tail.lineTo(5, 30);
  tail.lineTo(14, 22);
  tail.closeSubpath();
  p.setPen(QPen(QColor(40, 70, 140), 1.5));
  p.setBrush(QColor(230, 242, 253));
  p.drawPath(bubble.united(tail));

  QFont font = FixedFont(8);
  font.setBold(true);
  // The pixel size replaces the 8-point size that FixedFont was given.
  font.setPixelSize(11);
  p.setFont(font);
  p.setPen(QColor(20, 40, 100));
  p.drawText(QRectF(1.5, 2.5, 29, 21), Qt::AlignCenter, QStringLiteral("<A7>"));
}

}  // namespace

QIcon TextHelperIcon() { return DrawnIcon(32, DrawIcon); }

}  // namespace varnel
