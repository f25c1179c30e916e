// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "original_mark.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>

namespace varnel {
namespace {

// Object name by which SetOriginalMark and HasOriginalMark find the mark among the target's direct
// children; SetOriginalMark makes one only when none is found, so a target holds at most one.
const char kMarkName[] = "originalMark";
// The texts the mark set, and the ones they replaced.
const char kToolTipSet[] = "varnelMarkToolTip";
const char kToolTipBefore[] = "varnelToolTipBefore";
const char kDescriptionSet[] = "varnelMarkDescription";
const char kDescriptionBefore[] = "varnelDescriptionBefore";
// Side of the square mark in pixels.
constexpr int kSide = 9;

// A triangle in the top right corner, kept there when the control resizes.
class OriginalMark : public QWidget {
 public:
  explicit OriginalMark(QWidget* target) : QWidget(target) {
    setObjectName(QLatin1String(kMarkName));
    // Clicks and context menus over the corner pass through to the control underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // The mark watches its own parent so that each resize moves the corner back to the right edge.
    target->installEventFilter(this);
    place();
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Returning false lets the resize still reach the target.
    if (watched == parent() && event->type() == QEvent::Resize) place();
    return false;
  }
  void paintEvent(QPaintEvent*) override {
    const QWidget* target = parentWidget();
    // A line edit draws its text on Base and other widgets draw on Window, so the matching roles
    // keep the mark in the same contrast as the control's text.
    const bool edit = qobject_cast<const QLineEdit*>(target) != nullptr;
    const QPalette& palette = target->palette();
    const QColor ink = palette.color(edit ? QPalette::Text : QPalette::WindowText);
    const QColor paper = palette.color(edit ? QPalette::Base : QPalette::Window);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath corner;
    // Half-pixel coordinates put the 1-pixel outline on pixel centres under antialiasing; the
    // three points make a right triangle over the top right half of the square.
    corner.moveTo(0.5, 0.5);
    corner.lineTo(kSide - 0.5, 0.5);
    corner.lineTo(kSide - 0.5, kSide - 0.5);
    corner.closeSubpath();
    painter.setPen(QPen(paper, 1));
    painter.setBrush(ink);
    painter.drawPath(corner);
  }

 private:
  void place() {
    // For a target 100 pixels wide the mark spans x 90 to 98, leaving 1 pixel at the right and at
    // the top.
    setGeometry(parentWidget()->width() - kSide - 1, 1, kSide, kSide);
    raise();
  }
};

}  // namespace

bool HasOriginalMark(const QWidget* target) {
  return target->findChild<QWidget*>(QLatin1String(kMarkName), Qt::FindDirectChildrenOnly) != nullptr;
}

void SetOriginalMark(QWidget* target, const QString& note) {
  QWidget* mark = target->findChild<QWidget*>(QLatin1String(kMarkName), Qt::FindDirectChildrenOnly);
  // What the window set since the mark came is the text to give back.
  const auto before = [&](const char* set, const char* replaced, const QString& now) {
    // With no mark yet, or when the window has changed the text since the mark last set it, the
    // current text becomes the one to give back. Example: "Speed" is marked as "Speed\nOriginal:
    // 120"; the window then sets "Fast", which differs from the stored joined text, so "Fast" is
    // kept.
    if (!mark || now != target->property(set).toString()) target->setProperty(replaced, now);
    return target->property(replaced).toString();
  };
  const QString toolTip = before(kToolTipSet, kToolTipBefore, target->toolTip());
  const QString description = before(kDescriptionSet, kDescriptionBefore, target->accessibleDescription());
  if (note.isEmpty()) {
    if (!mark) return;
    delete mark;
    target->setToolTip(toolTip);
    target->setAccessibleDescription(description);
    return;
  }
  if (!mark) {
    mark = new OriginalMark(target);
    mark->show();
  }
  const auto joined = [&](const QString& kept) {
    return kept.isEmpty() ? note : kept + QLatin1Char('\n') + note;
  };
  // The joined texts are stored so that the next call can tell its own text from one the window
  // set.
  target->setProperty(kToolTipSet, joined(toolTip));
  target->setProperty(kDescriptionSet, joined(description));
  if (target->toolTip() != joined(toolTip)) target->setToolTip(joined(toolTip));
  if (target->accessibleDescription() != joined(description))
    target->setAccessibleDescription(joined(description));
}

}  // namespace varnel
