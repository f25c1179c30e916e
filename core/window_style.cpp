// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_style.h"

#include <QPainter>
#include <QPixmap>

namespace varnel {
namespace {

QFont Face(const char* family, QFont::StyleHint hint, qreal points) {
  QFont font(QString::fromLatin1(family));
  font.setStyleHint(hint);
  font.setPointSizeF(points);
  return font;
}

}  // namespace

QFont SansFont(qreal points, QFont::Stretch stretch) {
  QFont font = Face("DejaVu Sans", QFont::SansSerif, points);
  if (stretch != QFont::Unstretched) font.setStretch(stretch);
  return font;
}

QFont SerifFont(qreal points) { return Face("DejaVu Serif", QFont::Serif, points); }

QFont FixedFont(qreal points) { return Face("DejaVu Sans Mono", QFont::TypeWriter, points); }

QIcon DrawnIcon(qreal designSide, const std::function<void(QPainter&)>& draw) {
  QIcon icon;
  for (const int side : kIconSizes) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / designSide, side / designSide);
    draw(p);
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace varnel
