// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_helper_icon.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace varnel {

namespace {

QPixmap DrawIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(size / 32.0, size / 32.0);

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

  QFont font(QStringLiteral("DejaVu Sans Mono"));
  font.setStyleHint(QFont::TypeWriter);
  font.setBold(true);
  font.setPixelSize(11);
  p.setFont(font);
  p.setPen(QColor(20, 40, 100));
  p.drawText(QRectF(1.5, 2.5, 29, 21), Qt::AlignCenter, QStringLiteral("<A7>"));
  return pixmap;
}

}  // namespace

QIcon TextHelperIcon() {
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128, 256}) icon.addPixmap(DrawIcon(size));
  return icon;
}

}  // namespace varnel
