// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "choice_picture.h"

#include "focus_ring.h"
#include "window_key_filter.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace varnel {
namespace {

// To a screen reader a choice picture is a button named after what it
// shows: its accessible name, else its tooltip (which names it anyway, and
// costs nothing while no screen reader listens).
class ChoicePictureAccessible final : public QAccessibleWidget {
 public:
  explicit ChoicePictureAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Button) {}
  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) return widget()->toolTip();
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& actionName) override {
    if (actionName == pressAction()) static_cast<ChoicePicture*>(widget())->activate();
  }
};

QAccessibleInterface* MakeAccessible(const QString& className, QObject* object) {
  if (className == QLatin1String("varnel::ChoicePicture") && object->isWidgetType())
    return new ChoicePictureAccessible(static_cast<QWidget*>(object));
  return nullptr;
}

bool IsChooseKey(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: return !event.isAutoRepeat();
    default: return false;
  }
}

// Rows by the centre's height, then left to right.
bool ReadsBefore(const ChoicePicture* a, const ChoicePicture* b) {
  const QPoint x = a->geometry().center();
  const QPoint y = b->geometry().center();
  const int rowGap = std::min(a->height(), b->height()) / 2;
  if (std::abs(x.y() - y.y()) > rowGap) return x.y() < y.y();
  return x.x() < y.x();
}

}  // namespace

void ChoiceGroup::setMembers(const QList<ChoicePicture*>& members, ChoicePicture* current) {
  for (ChoicePicture* old : members_) {
    old->setFocusPolicy(Qt::NoFocus);
    old->setGroup(nullptr);
  }
  members_ = members;
  for (ChoicePicture* member : members_) member->setGroup(this);
  current_ = nullptr;
  setCurrent(current ? current : (members_.isEmpty() ? nullptr : readingOrder().first()));
}

void ChoiceGroup::setCurrent(ChoicePicture* picture) {
  if (!picture || !members_.contains(picture)) return;
  current_ = picture;
  // One tab stop; a click chooses without taking the focus from a field.
  for (ChoicePicture* member : members_)
    member->setFocusPolicy(member == picture ? Qt::TabFocus : Qt::NoFocus);
}

QList<ChoicePicture*> ChoiceGroup::readingOrder() const {
  QList<ChoicePicture*> order = members_;
  std::stable_sort(order.begin(), order.end(), ReadsBefore);
  return order;
}

ChoicePicture* ChoiceGroup::neighbour(const ChoicePicture* from, int key) const {
  const QList<ChoicePicture*> order = readingOrder();
  if (order.isEmpty()) return nullptr;
  const qsizetype at = order.indexOf(from);
  switch (key) {
    case Qt::Key_Home: return order.first();
    case Qt::Key_End: return order.last();
    case Qt::Key_Left: return at > 0 ? order[at - 1] : nullptr;
    case Qt::Key_Right: return at >= 0 && at + 1 < order.size() ? order[at + 1] : nullptr;
    case Qt::Key_Up:
    case Qt::Key_Down: break;
    default: return nullptr;
  }
  // The nearest row that way, then the nearest picture in it.
  const int direction = key == Qt::Key_Up ? -1 : 1;
  const QPoint start = from->geometry().center();
  ChoicePicture* best = nullptr;
  long long bestScore = std::numeric_limits<long long>::max();
  for (ChoicePicture* candidate : order) {
    const QPoint c = candidate->geometry().center();
    const int dy = (c.y() - start.y()) * direction;
    if (dy <= std::min(from->height(), candidate->height()) / 2) continue;
    const long long score = 100000LL * dy + std::abs(c.x() - start.x());
    if (score < bestScore) {
      bestScore = score;
      best = candidate;
    }
  }
  return best;
}

ChoicePicture::ChoicePicture(QWidget* parent) : QLabel(parent) {
  static const bool registered = [] {
    QAccessible::installFactory(MakeAccessible);
    return true;
  }();
  Q_UNUSED(registered);
  setFocusPolicy(Qt::NoFocus);  // Enter and Space reach it: WindowKeyFilter knows pictures
}

void ChoicePicture::keyPressEvent(QKeyEvent* event) {
  if (IsChooseKey(*event) && event->modifiers() == Qt::NoModifier) {
    choose();
    return;
  }
  if (group_ && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
    if (ChoicePicture* next = group_->neighbour(this, event->key())) {
      group_->setCurrent(next);
      next->setFocus(Qt::OtherFocusReason);
      return;
    }
    // At the edge the key does nothing rather than leave the group.
    if (event->key() >= Qt::Key_Home && event->key() <= Qt::Key_Down) return;
  }
  event->ignore();
}

void ChoicePicture::mouseReleaseEvent(QMouseEvent* event) {
  QLabel::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) return;
  if (group_) group_->setCurrent(this);
  choose();
}

void ChoicePicture::paintEvent(QPaintEvent*) {
  // The picture fills the frame's inside, stretched as a label's scaled
  // contents are, without the label's copy and rescale on every change.
  QPainter painter(this);
  drawFrame(&painter);
  const QPixmap shown = pixmap();
  if (!shown.isNull()) {
    const QRect inside = contentsRect();
    // A picture drawn at the size it is shown is copied as it is; only one
    // whose frame changed since is stretched.
    if (shown.deviceIndependentSize() == QSizeF(inside.size())) {
      painter.drawPixmap(inside.topLeft(), shown);
    } else {
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawPixmap(inside, shown);
    }
  }
  DrawFocusFrame(painter, *this);
}

}  // namespace varnel
