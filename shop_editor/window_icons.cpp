// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_icons.h"

#include "window_style.h"

#include <QPainter>

namespace varnel {

QIcon ShopWindowIcon() {
  // Every shape below stays inside a 32 by 32 square: the widest parts, the awning (x 2 to 30) and
  // the counter (x 4 to 28, y 20 to 28), leave a small margin.
  return DrawnIcon(32, [](QPainter& p) {
    // Counter and posts.
    p.setPen(QPen(QColor(90, 60, 30), 2));
    p.setBrush(QColor(170, 120, 60));
    p.drawRect(QRectF(4, 20, 24, 8));
    p.drawLine(QPointF(6, 12), QPointF(6, 20));
    p.drawLine(QPointF(26, 12), QPointF(26, 20));
    // Striped awning.
    for (int i = 0; i < 4; ++i) {
      // The pen is cleared on each pass so the stripes have no outline; four stripes 7 wide from
      // x=2 alternate red and cream and end at x=30.
      p.setPen(Qt::NoPen);
      p.setBrush(i % 2 == 0 ? QColor(200, 40, 40) : QColor(245, 245, 235));
      p.drawRect(QRectF(2 + i * 7, 4, 7, 8));
    }
    // A coin on the counter.
    p.setPen(QPen(QColor(150, 110, 0), 1));
    p.setBrush(QColor(250, 210, 40));
    // Drawn last so the coin lies over the counter; centred at (16, 17) with radius 3, it reaches
    // down to the counter's top edge at y=20.
    p.drawEllipse(QPointF(16, 17), 3, 3);
  });
}

QIcon AboutWindowIcon() {
  return DrawnIcon(32, [](QPainter& p) {
    p.setPen(QPen(QColor(20, 60, 140), 2));
    p.setBrush(QColor(60, 120, 220));
    p.drawEllipse(QRectF(2, 2, 28, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The dot and the rounded bar make the letter in white on the blue disc; the bar spans x 13.5
    // to 18.5, so it is centred under the dot at x=16.
    p.drawEllipse(QPointF(16, 9), 2.5, 2.5);
    p.drawRoundedRect(QRectF(13.5, 13, 5, 13), 1.5, 1.5);
  });
}

}  // namespace varnel
