// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures the user chooses from (the enemy gallery, the party portraits),
// by mouse or by keyboard. A group of them is one stop of the Tab order:
// the arrow keys move the focus between its pictures, Home and End to the
// first and the last, and Enter or Space chooses as a click does.

#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>

namespace varnel {

class ChoicePicture;

class ChoiceGroup : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // The pictures that take part now; `current` is the tab stop. Pictures
  // left out take no focus at all (an era page behind another).
  void setMembers(const QList<ChoicePicture*>& members, ChoicePicture* current);
  const QList<ChoicePicture*>& members() const { return members_; }

  ChoicePicture* current() const { return current_; }
  // Makes `picture`, a member, the one Tab comes back to.
  void setCurrent(ChoicePicture* picture);

  // The member a key leads to from `from`, in reading order (Left, Right,
  // Home, End) or by place (Up, Down); null when there is none that way.
  ChoicePicture* neighbour(const ChoicePicture* from, int key) const;

 private:
  QList<ChoicePicture*> readingOrder() const;

  QList<ChoicePicture*> members_;
  QPointer<ChoicePicture> current_;
};

// The picture is the label's pixmap, always stretched to the frame's inside.
class ChoicePicture : public QLabel {
  Q_OBJECT
 public:
  explicit ChoicePicture(QWidget* parent = nullptr);

  void setGroup(ChoiceGroup* group) { group_ = group; }
  ChoiceGroup* group() const { return group_; }

  // Chooses the picture, as a click does (also a screen reader's "press").
  void activate() { choose(); }

 protected:
  virtual void choose() = 0;

  void keyPressEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QPointer<ChoiceGroup> group_;
};

}  // namespace varnel
