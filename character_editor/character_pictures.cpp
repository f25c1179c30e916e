// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "character_pictures.h"

#include "character_roster.h"
#include "window_style.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRawFont>
#include <QtMath>

namespace varnel {
namespace {

struct Look {
  QColor background;
  QColor figure;
};

// One clearly different hue per character, in roster order.
const Look kLooks[kCharacterCount] = {
    {QColor(200, 56, 40), QColor(255, 150, 60)},    // Chrono: red, spiky hair
    {QColor(70, 140, 220), QColor(250, 230, 150)},  // Marle: sky blue, ponytail
    {QColor(130, 70, 170), QColor(190, 120, 60)},   // Lucca: purple, helmet and glasses
    {QColor(140, 140, 130), QColor(200, 160, 60)},  // Robo: steel, square head
    {QColor(50, 150, 70), QColor(150, 220, 90)},    // Frog: green, eyes on top
    {QColor(225, 185, 40), QColor(250, 240, 200)},  // Ayla: gold, wild mane
    {QColor(40, 30, 80), QColor(120, 100, 200)},    // Magus: night, horned hood
};

void Shoulders(QPainter& p, const QColor& colour) {
  p.setBrush(colour.darker(130));
  p.drawRoundedRect(QRectF(18, 70, 60, 40), 18, 18);
}

void Head(QPainter& p) {
  p.setBrush(QColor(245, 210, 175));
  p.drawEllipse(QRectF(32, 30, 32, 36));
}

struct StarShape {
  int points;
  qreal outer;  // radius of the tips
  qreal inner;  // radius between them
  qreal turn;   // of the first tip, from the x axis
};

QPolygonF Star(QPointF centre, const StarShape& shape) {
  QPolygonF star;
  for (int k = 0; k < shape.points * 2; ++k) {
    const qreal r = k % 2 ? shape.inner : shape.outer;
    const qreal a = shape.turn + M_PI * k / shape.points;
    star << QPointF(centre.x() + r * qCos(a), centre.y() + r * qSin(a));
  }
  return star;
}

void DrawFigure(QPainter& p, int character, const QColor& figure) {
  p.setPen(QPen(Qt::black, 1.5));
  switch (character) {
    case 0:  // spikes standing up behind the head
      Shoulders(p, figure);
      p.setBrush(figure);
      p.drawPolygon(Star(QPointF(48, 36), {.points = 9, .outer = 30, .inner = 12, .turn = -M_PI / 2}));
      Head(p);
      break;
    case 1:  // a ponytail falling to one side
      Shoulders(p, figure);
      p.setBrush(figure);
      p.drawEllipse(QRectF(56, 26, 18, 44));
      p.drawEllipse(QRectF(30, 22, 36, 22));
      Head(p);
      break;
    case 2:  // helmet and round glasses
      Shoulders(p, figure);
      Head(p);
      p.setBrush(figure);
      p.drawChord(QRectF(28, 20, 40, 34), 0, 180 * 16);
      p.setBrush(QColor(200, 230, 255));
      p.drawEllipse(QRectF(35, 42, 11, 11));
      p.drawEllipse(QRectF(50, 42, 11, 11));
      break;
    case 3:  // a square head with an aerial
      p.setBrush(figure.darker(120));
      p.drawRect(QRectF(20, 68, 56, 40));
      p.drawLine(QPointF(48, 26), QPointF(48, 12));
      p.setBrush(Qt::red);
      p.drawEllipse(QRectF(44, 8, 8, 8));
      p.setBrush(figure);
      p.drawRoundedRect(QRectF(28, 26, 40, 40), 6, 6);
      p.setBrush(QColor(120, 255, 240));
      p.drawEllipse(QRectF(34, 38, 10, 10));
      p.drawEllipse(QRectF(52, 38, 10, 10));
      break;
    case 4:  // a wide head with two eyes on top
      Shoulders(p, figure);
      p.setBrush(figure);
      p.drawEllipse(QRectF(22, 36, 52, 34));
      p.drawEllipse(QRectF(26, 24, 18, 18));
      p.drawEllipse(QRectF(52, 24, 18, 18));
      p.setBrush(Qt::black);
      p.drawEllipse(QRectF(32, 30, 6, 6));
      p.drawEllipse(QRectF(58, 30, 6, 6));
      break;
    case 5:  // a big wild mane all round
      Shoulders(p, figure);
      p.setBrush(figure);
      p.drawPolygon(Star(QPointF(48, 48), {.points = 14, .outer = 34, .inner = 22, .turn = 0}));
      Head(p);
      break;
    default:  // a cape, a pointed hood and two horns
      p.setBrush(figure.darker(140));
      p.drawPolygon(QPolygonF({QPointF(10, 110), QPointF(48, 40), QPointF(86, 110)}));
      p.setBrush(figure);
      p.drawPolygon(QPolygonF({QPointF(26, 18), QPointF(36, 40), QPointF(30, 44)}));
      p.drawPolygon(QPolygonF({QPointF(70, 18), QPointF(60, 40), QPointF(66, 44)}));
      Head(p);
      p.setBrush(figure);
      p.drawPolygon(QPolygonF({QPointF(30, 50), QPointF(48, 14), QPointF(66, 50), QPointF(48, 36)}));
      break;
  }
}

}  // namespace

QPixmap CharacterPortrait(int character) {
  const Look& look = kLooks[character];
  QPixmap picture(kPortraitSide, kPortraitSide);
  picture.fill(look.background);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  DrawFigure(p, character, look.figure);

  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setBold(true);
  font.setPixelSize(26);
  const QString initial = QString::fromLatin1(CharacterNames[std::size_t(character)]).left(1);
  // One Latin letter needs no text layout: its outline straight from the
  // font, with the baseline where QPainterPath::addText would put it.
  const QRawFont raw = QRawFont::fromFont(font);
  QPainterPath letter;
  for (const quint32 glyph : raw.glyphIndexesForString(initial)) letter.addPath(raw.pathForGlyph(glyph));
  letter.translate(70, 92);
  p.setPen(QPen(Qt::black, 3));
  p.drawPath(letter);
  p.fillPath(letter, Qt::white);
  return picture;
}

QPixmap ToggleStripPicture(bool ticked, QSize size) {
  QPixmap picture(size);
  QPainter p(&picture);
  QLinearGradient shade(0, 0, size.width(), 0);
  shade.setColorAt(0, ticked ? QColor(90, 120, 170) : QColor(170, 180, 200));
  shade.setColorAt(1, ticked ? QColor(50, 70, 120) : QColor(120, 130, 160));
  p.fillRect(picture.rect(), shade);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(ticked ? QColor(255, 230, 120) : Qt::white);
  const qreal w = size.width();
  const qreal half = w * 0.35;
  for (int k = 0; k < 3; ++k) {
    const qreal y = size.height() / 2.0 + (k - 1) * w * 1.6;
    const qreal tip = ticked ? w * 0.2 : w * 0.8;  // inwards when open, outwards when shut
    const qreal base = ticked ? w * 0.8 : w * 0.2;
    p.drawPolygon(QPolygonF({QPointF(base, y - half), QPointF(tip, y), QPointF(base, y + half)}));
  }
  return picture;
}

QIcon CharacterEditorIcon() {
  return DrawnIcon(32, [](QPainter& p) {
    // Seven coloured beads in a ring, one per party member.
    for (int c = 0; c < kCharacterCount; ++c) {
      const qreal a = -M_PI / 2 + 2 * M_PI * c / kCharacterCount;
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(kLooks[c].background);
      p.drawEllipse(QPointF(16 + 11 * qCos(a), 16 + 11 * qSin(a)), 4.5, 4.5);
    }
    p.setBrush(QColor(250, 210, 60));
    p.drawEllipse(QPointF(16, 16), 5, 5);
  });
}

}  // namespace varnel
