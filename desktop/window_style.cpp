// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_style.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace varnel {
namespace {

// The style hint lets Qt's font matching fall back to a generic family when the named face is not
// installed.
QFont Face(const char* family, QFont::StyleHint hint, qreal points) {
  QFont font(QString::fromLatin1(family));
  font.setStyleHint(hint);
  font.setPointSizeF(points);
  return font;
}

// sRGB channel (0..1) to linear light, as WCAG 2 defines it.
double Linear(double channel) {
  // Low channels are scaled linearly; above the knee the curve applies. For example, 0.5 gives
  // (0.555 / 1.055)^2.4, about 0.214.
  return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Draws an icon when a size of it is first asked for: a program's start
// shows no icon on most platforms, and X11 asks only for a few sizes.
class DrawnIconEngine final : public QIconEngine {
 public:
  DrawnIconEngine(qreal designSide, std::function<void(QPainter&)> draw)
      : designSide_(designSide), draw_(std::move(draw)) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    // Requests are squared to their smaller side, at least 1 pixel. For example, 32×48 gives a
    // 32-pixel square.
    const int side = std::max(1, std::min(size.width(), size.height()));
    auto found = drawn_.constFind(side);
    // Each side is drawn once and kept in drawn_; later requests for that side return the stored
    // pixmap.
    if (found != drawn_.constEnd()) return *found;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // This maps the design canvas onto the pixmap: a 64-unit design drawn at 16 pixels is scaled
    // by 0.25.
    p.scale(side / designSide_, side / designSide_);
    draw_(p);
    p.end();
    drawn_.insert(side, pixmap);
    return pixmap;
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    // Asking at physical pixels keeps icons sharp: at ratio 2, a 32-pixel rect requests a 64-pixel
    // square, which drawPixmap fits back into the rect.
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(rect, pixmap(rect.size() * scale, mode, state));
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = std::min(size.width(), size.height());
    return {side, side};
  }
  // A clone shares the drawing function but starts with an empty cache.
  QIconEngine* clone() const override { return new DrawnIconEngine(designSide_, draw_); }
  QString key() const override { return QStringLiteral("varnel-drawn"); }
  // The icon reports non-null even before any size has been drawn.
  bool isNull() override { return false; }

 private:
  qreal designSide_;
  std::function<void(QPainter&)> draw_;
  QHash<int, QPixmap> drawn_;
};

}  // namespace

QFont SansFont(qreal points, QFont::Stretch stretch) {
  QFont font = Face("DejaVu Sans", QFont::SansSerif, points);
  if (stretch != QFont::Unstretched) font.setStretch(stretch);
  return font;
}

QFont SerifFont(qreal points) { return Face("DejaVu Serif", QFont::Serif, points); }

QFont FixedFont(qreal points) { return Face("DejaVu Sans Mono", QFont::TypeWriter, points); }

QIcon DrawnIcon(qreal designSide, const std::function<void(QPainter&)>& draw) {
  return QIcon(new DrawnIconEngine(designSide, draw));
}

double RelativeLuminance(const QColor& colour) {
  const QColor rgb = colour.toRgb();
  return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = RelativeLuminance(a);
  const double lb = RelativeLuminance(b);
  // Taking the larger luminance over the smaller makes the ratio independent of argument order and
  // at least 1. For example, black against white gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableTextOn(const QColor& background) {
  const QColor black(Qt::black);
  const QColor white(Qt::white);
  // Ties go to black. For example, a background of luminance 0.2 gives black 0.25 / 0.05 = 5 and
  // white 1.05 / 0.25 = 4.2, so black is chosen.
  return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

void PaintBackground(QPalette& palette, QPalette::ColorRole role, const QColor& background) {
  // Any role other than Base or Button, Window among them, is paired with WindowText.
  QPalette::ColorRole text = QPalette::WindowText;
  if (role == QPalette::Base) text = QPalette::Text;
  if (role == QPalette::Button) text = QPalette::ButtonText;
  palette.setColor(role, background);
  palette.setColor(text, ReadableTextOn(background));
}

void DrawFocusRing(QPainter& painter, const QRect& area) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, 1));
  // Shrinking by one pixel keeps the 1-pixel pen inside `area`; the white line then sits one pixel
  // further in.
  painter.drawRect(area.adjusted(0, 0, -1, -1));
  painter.setPen(QPen(Qt::white, 1));
  painter.drawRect(area.adjusted(1, 1, -2, -2));
  // This restores the caller's pen, brush and antialiasing setting.
  painter.restore();
}

}  // namespace varnel
