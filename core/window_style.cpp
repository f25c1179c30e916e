// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_style.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace varnel {
namespace {

// The style hint lets Qt's font matching fall back to a face of the same kind when the named
// family is not installed.
QFont Face(const char* family, QFont::StyleHint hint, qreal points) {
  QFont font(QString::fromLatin1(family));
  font.setStyleHint(hint);
  font.setPointSizeF(points);
  return font;
}

// sRGB channel (0..1) to linear light, as WCAG 2 defines it.
double Linear(double channel) {
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

QFont SansFont(qreal points, QFont::Stretch stretch) {
  QFont font = Face("DejaVu Sans", QFont::SansSerif, points);
  // Unstretched leaves the font's stretch unset, so only a real request (Condensed, say) changes
  // it.
  if (stretch != QFont::Unstretched) font.setStretch(stretch);
  return font;
}

QFont SerifFont(qreal points) { return Face("DejaVu Serif", QFont::Serif, points); }

QFont FixedFont(qreal points) { return Face("DejaVu Sans Mono", QFont::TypeWriter, points); }

// Draws the icon once per entry of kIconSizes. `draw` works in design units because the painter is
// scaled by side / designSide: with a designSide of 16 and a side of 32 the scale is 2. The
// painter ends before the pixmap is added to the icon.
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

double RelativeLuminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  // The WCAG 2 weights for linear red, green and blue. White gives 1.0 and black 0.0.
  return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  // The lighter colour goes on top, so the result runs from 1 (equal colours) to 21 (black on
  // white: 1.05 / 0.05).
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableTextOn(const QColor& background) {
  const QColor black(Qt::black);
  const QColor white(Qt::white);
  // On a tie, black wins.
  return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

void PaintBackground(QPalette& palette, QPalette::ColorRole role, const QColor& background) {
  // Sets the text role that pairs with `role`: Base with Text, Button with ButtonText, and any
  // other role with WindowText.
  QPalette::ColorRole text = QPalette::WindowText;
  if (role == QPalette::Base) text = QPalette::Text;
  if (role == QPalette::Button) text = QPalette::ButtonText;
  palette.setColor(role, background);
  palette.setColor(text, ReadableTextOn(background));
}

}  // namespace varnel
