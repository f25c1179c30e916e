// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The era pages' pictures: where each one sits and how it answers the mouse.

#include <QLabel>
#include <QPoint>

namespace varnel {

// Top-left corner of entry `entry`'s picture on its era page.
QPoint EnemyPicturePosition(int entry);

// Whether the picture of `entry` has a border before the mouse first moves
// over any picture.
bool EnemyPictureFramedAtStart(int entry);

// One clickable portrait, `Image1(entry)`.
class EnemyPicture : public QLabel {
  Q_OBJECT
 public:
  EnemyPicture(int entry, QWidget* page);

  int entry() const { return entry_; }
  void setBordered(bool bordered);
  bool bordered() const { return frameShape() != QFrame::NoFrame; }

 signals:
  void clicked(int entry);
  void hovered(int entry);

 protected:
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  int entry_;
};

}  // namespace varnel
