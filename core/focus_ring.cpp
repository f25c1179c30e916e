// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "focus_ring.h"

#include "window_style.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace varnel {
namespace {

class FocusRing final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* control = static_cast<QWidget*>(watched);
    switch (event->type()) {
      case QEvent::FocusIn:
      case QEvent::FocusOut: control->update(); break;
      case QEvent::Paint:
        if (control->hasFocus()) {
          // The control paints first, straight, so the ring lies on top.
          watched->event(event);
          QPainter painter(control);
          DrawFocusRing(painter, control->rect());
          return true;
        }
        break;
      default: break;
    }
    return false;
  }
};

}  // namespace

void ShowFocusRing(QWidget* control) { control->installEventFilter(new FocusRing(control)); }

}  // namespace varnel
