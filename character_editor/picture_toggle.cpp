// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_toggle.h"

#include "focus_ring.h"
#include "window_key_filter.h"

#include <QPainter>

namespace varnel {

PictureToggle::PictureToggle(QPixmap unticked, QPixmap ticked, QWidget* parent)
    : QAbstractButton(parent), unticked_(std::move(unticked)), ticked_(std::move(ticked)) {
  setCheckable(true);
  // Space toggles it, as any check box.
  setFocusPolicy(Qt::TabFocus);
  WindowKeyFilter::LetChooseKeysThrough(this);
}

void PictureToggle::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawPixmap(rect(), isChecked() ? ticked_ : unticked_);
  if (isDown()) p.fillRect(rect(), QColor(0, 0, 0, 40));
  DrawFocusFrame(p, *this);
}

}  // namespace varnel
