// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The era pages' pictures: where each one sits and how it answers the mouse.

#include "choice_picture.h"

#include <QPixmap>
#include <QPoint>

namespace varnel {

// Top-left corner of entry `entry`'s picture on its era page.
QPoint EnemyPicturePosition(int entry);

// Whether the picture of `entry` has a border before the mouse first moves
// over any picture.
bool EnemyPictureFramedAtStart(int entry);

// One portrait, `Image1(entry)`, chosen by a click or by Enter or Space.
// It is drawn the first time its page comes to the front (ensurePortrait),
// at the size it is shown: most pages are never looked at in a run.
class EnemyPicture : public ChoicePicture {
  Q_OBJECT
 public:
  EnemyPicture(int entry, QWidget* page);

  int entry() const { return entry_; }
  void setBordered(bool bordered);
  bool bordered() const { return frameShape() != QFrame::NoFrame; }

  void ensurePortrait();
  bool hasPortrait() const { return !pixmap().isNull(); }
  // The portrait at the preview's size, kept in QPixmapCache.
  QPixmap previewPortrait(int side) const;

 signals:
  void clicked(int entry);
  // The mouse moved over the picture, or the keyboard focus came to it.
  void hovered(int entry);

 protected:
  void choose() override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  int entry_;
};

}  // namespace varnel
