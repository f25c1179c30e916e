// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemy_portraits.h"

#include "window_style.h"

#include "enemy_roster.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPolygonF>
#include <QStringList>
#include <QtMath>

#include <utility>

namespace varnel {
namespace {

constexpr int kPictureSide = 36;
constexpr int kPartSide = 44;              // each of the three parts of the composite
const int kCompositeParts[] = {9, 10, 8};  // left to right: Grinder, Dragon Tank, Tank Head

// One hue per era page, so a page reads as one family.
QColor EraColour(int page, int shade) {
  static const int hues[kEraPageCount] = {30, 120, 200, 90, 270, 330, 0};
  return QColor::fromHsv(hues[page], 120 + (shade % 5) * 25, 150 + (shade % 3) * 35);
}

bool IsNameLetter(QChar c) {
  return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

// The first letters of the first two words (runs of letters and digits); a
// name of one word gives its first two letters.
QString Initials(const QString& name) {
  QStringList words;
  QString word;
  for (const QChar c : name) {
    if (IsNameLetter(c)) {
      word += c;
    } else if (!word.isEmpty()) {
      words << std::exchange(word, QString());
    }
  }
  if (!word.isEmpty()) words << word;
  QString letters;
  for (const QString& w : words) {
    letters += w.at(0).toUpper();
    if (letters.size() == 2) break;
  }
  if (letters.size() == 1 && words.first().size() > 1) letters += words.first().at(1).toLower();
  return letters.isEmpty() ? QStringLiteral("?") : letters;
}

QPainterPath Shape(int kind, const QRectF& r) {
  QPainterPath path;
  const QPointF c = r.center();
  const qreal w = r.width() / 2, h = r.height() / 2;
  // A regular polygon, or a star when `inner` (relative radius) is above 0.
  struct Corners {
    int count;
    qreal turn = 0;
    qreal inner = 0;
  };
  auto polygon = [&](const Corners& corners) {
    QPolygonF points;
    const int steps = corners.inner > 0 ? corners.count * 2 : corners.count;
    for (int k = 0; k < steps; ++k) {
      const qreal radius = (corners.inner > 0 && k % 2) ? corners.inner : 1.0;
      const qreal angle = corners.turn + 2 * M_PI * k / steps;
      points << QPointF(c.x() + w * radius * qCos(angle), c.y() + h * radius * qSin(angle));
    }
    path.addPolygon(points);
    path.closeSubpath();
  };
  switch (kind % 6) {
    case 0: path.addEllipse(r); break;
    case 1: path.addRoundedRect(r, w / 3, h / 3); break;
    case 2: polygon({.count = 3, .turn = -M_PI / 2}); break;
    case 3: polygon({.count = 4}); break;
    case 4: polygon({.count = 6}); break;
    default: polygon({.count = 5, .turn = -M_PI / 2, .inner = 0.5}); break;
  }
  return path;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): which enemy, then how large
QPixmap DrawSingle(int entry, int side) {
  const EnemyEntry& e = EnemyRoster[std::size_t(entry)];
  QPixmap pixmap(side, side);
  pixmap.fill(EraColour(e.page, entry).darker(160));
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(qreal(side) / kPortraitDesignSide, qreal(side) / kPortraitDesignSide);
  const QRectF area(14, 14, kPortraitDesignSide - 28, kPortraitDesignSide - 28);
  // Outlines are a black fill under a smaller coloured one: filling costs a
  // fraction of stroking, and a window draws a page of these at its start.
  constexpr qreal kOutline = 2.5;
  const int kind = entry * 5 + e.statsRecord;
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawPath(Shape(kind, area.adjusted(-kOutline, -kOutline, kOutline, kOutline)));
  p.setBrush(EraColour(e.page, entry * 7 + 3));
  p.drawPath(Shape(kind, area.adjusted(kOutline, kOutline, -kOutline, -kOutline)));
  // Eyes, spaced by the stats record so look-alike names still differ.
  const qreal gap = 14 + (e.statsRecord % 4) * 6;
  const QPointF c = area.center() - QPointF(0, 22);
  for (const qreal x : {-gap, gap}) {
    p.setBrush(Qt::black);
    p.drawEllipse(c + QPointF(x, 0), 9 + kOutline, 9 + kOutline);
    p.setBrush(Qt::white);
    p.drawEllipse(c + QPointF(x, 0), 9 - kOutline, 9 - kOutline);
  }
  // The initials, 46 units high, in the face and size the window's buttons
  // already use, scaled: a face or size of their own would cost the loading
  // of one more font before the first paint.
  const QFont font = SansFont(12);
  const qreal scale = 46 / (font.pointSizeF() * pixmap.logicalDpiY() / 72);
  p.setFont(font);
  p.setPen(Qt::black);
  p.scale(scale, scale);
  const QRectF text = area.adjusted(0, 30, 0, 0);
  p.drawText(QRectF(text.topLeft() / scale, text.size() / scale), Qt::AlignCenter,
             Initials(QString::fromUtf8(e.name)));
  return pixmap;
}

// Grinder, Dragon Tank and Tank Head: one tank with a dragon's head, each
// part `side` pixels square.
QPixmap DrawComposite(int side) {
  QPixmap pixmap(side * 3, side);
  pixmap.fill(EraColour(0, 2).darker(170));
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.scale(qreal(side) / kPartSide, qreal(side) / kPartSide);
  p.setPen(QPen(Qt::black, 1.2));
  p.setBrush(QColor(120, 130, 140));
  p.drawRoundedRect(QRectF(6, 14, 104, 20), 5, 5);  // hull
  p.setBrush(QColor(90, 100, 110));
  for (int k = 0; k < 6; ++k) p.drawEllipse(QPointF(14 + k * 17.5, 36), 5.5, 5.5);  // wheels
  p.setBrush(QColor(180, 80, 60));
  p.drawEllipse(QPointF(20, 24), 14, 14);  // the grinder wheel at the back
  for (int k = 0; k < 8; ++k) {
    const qreal a = k * M_PI / 4;
    p.drawLine(QPointF(20, 24), QPointF(20 + 14 * qCos(a), 24 + 14 * qSin(a)));
  }
  p.setBrush(QColor(60, 150, 80));
  QPolygonF neck;
  neck << QPointF(92, 18) << QPointF(104, 6) << QPointF(114, 6) << QPointF(104, 22);
  p.drawPolygon(neck);
  p.drawRoundedRect(QRectF(104, 2, 22, 14), 4, 4);  // head
  p.setBrush(Qt::yellow);
  p.drawEllipse(QPointF(118, 7), 2.2, 2.2);
  p.setBrush(QColor(230, 200, 60));
  p.drawRect(QRectF(48, 8, 24, 8));  // turret
  return pixmap;
}

}  // namespace

int CompositePart(int entry) {
  for (int k = 0; k < 3; ++k) {
    if (kCompositeParts[k] == entry) return k;
  }
  return -1;
}

QSize EnemyPictureSize(int entry) {
  return CompositePart(entry) < 0 ? QSize(kPictureSide, kPictureSide) : QSize(kPartSide, kPartSide);
}

QPixmap EnemyPortrait(int entry, int side) {
  const int part = CompositePart(entry);
  if (part < 0) return DrawSingle(entry, side);
  // Its three parts are shown side by side: the picture is drawn once.
  const QString key = QStringLiteral("varnel-composite-%1").arg(side);
  QPixmap composite;
  if (!QPixmapCache::find(key, &composite)) {
    composite = DrawComposite(side);
    QPixmapCache::insert(key, composite);
  }
  return composite.copy(part * side, 0, side, side);
}

namespace {

void DrawVarnelIcon(QPainter& p) {
  p.setPen(QPen(QColor(40, 20, 20), 2.5));
  p.setBrush(QColor(200, 60, 50));
  QPolygonF horns;
  horns << QPointF(14, 22) << QPointF(8, 4) << QPointF(24, 16) << QPointF(40, 16) << QPointF(56, 4)
        << QPointF(50, 22);
  p.drawPolygon(horns);
  p.drawEllipse(QRectF(10, 14, 44, 44));
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(24, 32), 6, 6);
  p.drawEllipse(QPointF(40, 32), 6, 6);
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(25, 33), 2.5, 2.5);
  p.drawEllipse(QPointF(41, 33), 2.5, 2.5);
  p.setPen(QPen(QColor(40, 20, 20), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(24, 46), QPointF(40, 46));
}

}  // namespace

QIcon VarnelIcon() { return DrawnIcon(64, DrawVarnelIcon); }

}  // namespace varnel
