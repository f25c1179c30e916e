// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "focus_ring.h"

#include "window_style.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QRegion>
#include <QStyleOption>

namespace varnel {
namespace {

// DrawFocusRing's two lines.
constexpr int kRingWidth = 2;

class FocusRingStyle final : public QProxyStyle {
 public:
  explicit FocusRingStyle(QStyle* base) : QProxyStyle(base) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_FrameFocusRect) {
      // Inside a control ringed all round, its own focus frame (round a
      // check box's caption, a button's label) would be a second ring.
      if (ringing_ == 0 && (option->state & State_HasFocus)) DrawFocusRing(*painter, option->rect);
      return;
    }
    // The line edit inside a combo box or a spin box has it as its focus
    // proxy; the ring goes round the whole of that.
    if (element == PE_PanelLineEdit && !(widget && widget->focusProxy())) {
      drawRinged(option, painter, [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    switch (element) {
      case CE_PushButton:
      case CE_CheckBox:
      case CE_RadioButton:
        drawRinged(option, painter, [&] { QProxyStyle::drawControl(element, option, painter, widget); });
        return;
      case CE_ShapedFrame:
        if (const auto* area = qobject_cast<const QAbstractScrollArea*>(widget)) {
          drawScrollAreaFrame(option, painter, area);
          return;
        }
        break;
      default: break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                          const QWidget* widget) const override {
    switch (control) {
      case CC_ScrollBar:
      case CC_ComboBox:
      case CC_SpinBox:
      case CC_Slider:
      case CC_ToolButton:
        drawRinged(option, painter,
                   [&] { QProxyStyle::drawComplexControl(control, option, painter, widget); });
        return;
      default: QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    const int value = QProxyStyle::pixelMetric(metric, option, widget);
    // A scroll area's ring lies on its frame, the one part of it that its
    // viewport leaves uncovered: inside the base style's frame, on the
    // box's own background, where one of its two lines always stands out.
    if (metric == PM_DefaultFrameWidth && qobject_cast<const QAbstractScrollArea*>(widget))
      return value + kRingWidth;
    return value;
  }

 private:
  // Draws with `draw`, then the ring over `option`'s rectangle when it has
  // the focus and no control around it is ringed already.
  template <typename Draw>
  void drawRinged(const QStyleOption* option, QPainter* painter, Draw draw) const {
    if (!(option->state & State_HasFocus) || ringing_ > 0) {
      draw();
      return;
    }
    ++ringing_;
    draw();
    --ringing_;
    DrawFocusRing(*painter, option->rect);
  }

  void drawScrollAreaFrame(const QStyleOption* option, QPainter* painter,
                           const QAbstractScrollArea* area) const {
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (!frame || frame->frameShape != QFrame::StyledPanel) {
      drawRinged(option, painter, [&] { QProxyStyle::drawControl(CE_ShapedFrame, option, painter, area); });
      return;
    }
    // The band the ring takes shows the viewport's background, as if the
    // viewport went on under it.
    const int drawn = baseStyle()->pixelMetric(PM_DefaultFrameWidth, option, area);
    const QRect band = option->rect.adjusted(drawn, drawn, -drawn, -drawn);
    const QWidget* viewport = area->viewport();
    if (viewport->autoFillBackground()) {
      const QRect inside = band.adjusted(kRingWidth, kRingWidth, -kRingWidth, -kRingWidth);
      const QBrush& background = viewport->palette().brush(viewport->backgroundRole());
      for (const QRect& strip : QRegion(band).subtracted(inside)) painter->fillRect(strip, background);
    }
    QProxyStyle::drawControl(CE_ShapedFrame, option, painter, area);
    if (option->state & State_HasFocus) DrawFocusRing(*painter, band);
  }

  // Style calls nest (a button's label, a combo box's line edit): the
  // outermost control that has the focus gets the ring.
  mutable int ringing_ = 0;
};

}  // namespace

void ShowKeyboardFocus() {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  static QPointer<QStyle> ringStyle;
  QStyle* current = QApplication::style();
  if (ringStyle && current == ringStyle) return;
  // The style in use goes on drawing everything; setStyle leaves a palette
  // set before it as it is.
  ringStyle = new FocusRingStyle(current);
  QApplication::setStyle(ringStyle);
}

void DrawFocusFrame(QPainter& painter, const QWidget& control) {
  // Without the focus nothing is asked: some styles draw a focus frame on
  // the state of the window alone.
  if (!control.hasFocus()) return;
  QStyleOptionFocusRect option;
  option.initFrom(&control);
  control.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, &control);
}

}  // namespace varnel
