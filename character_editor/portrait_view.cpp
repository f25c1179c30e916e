// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "portrait_view.h"

namespace varnel {

PortraitView::PortraitView(QWidget* parent) : ChoicePicture(parent) {
  setScaledContents(true);
  setSelected(false);
}

void PortraitView::setSelected(bool selected) {
  setFrameStyle(selected ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
  setLineWidth(1);
}

}  // namespace varnel
