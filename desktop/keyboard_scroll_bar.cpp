// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keyboard_scroll_bar.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace varnel {
namespace {

class ArrowDirections final : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Takes over only Left and Right on a horizontal bar. Other keys and vertical bars keep Qt's
  // handling. Right moves towards the end unless the bar is right-to-left, so in right-to-left
  // Right steps back. Returning true consumes the key.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* bar = static_cast<QScrollBar*>(watched);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (bar->orientation() != Qt::Horizontal || (key != Qt::Key_Left && key != Qt::Key_Right)) return false;
    const bool towardsEnd = (key == Qt::Key_Right) != bar->isRightToLeft();
    bar->triggerAction(towardsEnd ? QAbstractSlider::SliderSingleStepAdd
                                  : QAbstractSlider::SliderSingleStepSub);
    return true;
  }
};

}  // namespace

void TakeKeyboard(QScrollBar* bar) {
  // StrongFocus makes the bar both a Tab stop and focusable by click. The filter is a child of
  // `bar`, so it is destroyed with it.
  bar->setFocusPolicy(Qt::StrongFocus);
  bar->installEventFilter(new ArrowDirections(bar));
}

}  // namespace varnel
