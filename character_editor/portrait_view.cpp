// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "portrait_view.h"

#include <QMouseEvent>

namespace varnel {

PortraitView::PortraitView(QWidget* parent) : QLabel(parent) {
  setScaledContents(true);
  setSelected(false);
}

void PortraitView::setSelected(bool selected) {
  setFrameStyle(selected ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
  setLineWidth(1);
}

void PortraitView::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit clicked();
}

}  // namespace varnel
