// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "etched_group.h"

#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace varnel {
namespace {

// The sunken line of one pixel that classic frames have: a dark rectangle,
// and a light one a pixel below and to the right. Filled rectangles rather
// than lines, the cheapest thing a painter draws.
void DrawEtchedRect(QPainter& painter, const QRect& r, const QPalette& palette) {
  const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
  const QBrush& dark = palette.dark();
  const QBrush& light = palette.light();
  painter.fillRect(x, y, w - 1, 1, dark);
  painter.fillRect(x, y + 1, 1, h - 2, dark);
  painter.fillRect(x + 1, y + h - 2, w - 2, 1, dark);
  painter.fillRect(x + w - 2, y + 1, 1, h - 3, dark);
  painter.fillRect(x + 1, y + 1, w - 3, 1, light);
  painter.fillRect(x + 1, y + 2, 1, h - 4, light);
  painter.fillRect(x, y + h - 1, w, 1, light);
  painter.fillRect(x + w - 1, y, 1, h - 1, light);
}

}  // namespace

EtchedGroup::EtchedGroup(QWidget* parent) : QGroupBox(parent) {}

EtchedGroup::EtchedGroup(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

void EtchedGroup::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionGroupBox option;
  initStyleOption(&option);
  QRect caption;
  if (!option.text.isEmpty())
    caption = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
  if (isCheckable())
    caption |= style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, this);
  // The top line runs through the middle of the caption, as a classic
  // frame's does; the caption's own background covers it there.
  const int top = caption.isEmpty() ? 0 : caption.center().y();
  DrawEtchedRect(painter, rect().adjusted(0, top, 0, 0), palette());
  if (!caption.isEmpty()) painter.fillRect(caption.adjusted(-2, 0, 2, 0), palette().brush(backgroundRole()));
  option.subControls &= ~QStyle::SC_GroupBoxFrame;
  painter.drawComplexControl(QStyle::CC_GroupBox, option);
}

}  // namespace varnel
