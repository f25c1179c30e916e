// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "focus_ring.h"

#include "window_style.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>

namespace varnel {
namespace {

// The widget the ring is drawn on for `focus`: a scroll area's viewport
// covers all of it but its frame.
QWidget* RingHolder(QWidget* focus) {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(focus)) return area->viewport();
  return focus;
}

class FocusRings final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::FocusIn:
      case QEvent::FocusOut:
        if (watched->isWidgetType()) RingHolder(static_cast<QWidget*>(watched))->update();
        return false;
      case QEvent::Paint: return paintRing(watched, event);
      default: return false;
    }
  }

 private:
  bool paintRing(QObject* watched, QEvent* event) {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || watched != RingHolder(focus) || painting_ == watched) return false;
    // The control paints first, so the ring lies on top: sent again, past
    // this filter, through the filters that paint for it (a scroll area
    // paints its viewport from one).
    auto* holder = static_cast<QWidget*>(watched);
    painting_ = holder;
    QCoreApplication::sendEvent(holder, event);
    painting_ = nullptr;
    QPainter painter(holder);
    DrawFocusRing(painter, holder->rect());
    return true;
  }

  QPointer<QWidget> painting_;
};

}  // namespace

void ShowKeyboardFocus() {
  static QPointer<FocusRings> rings;
  if (rings) return;
  rings = new FocusRings(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(rings);
}

}  // namespace varnel
