// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemy_gallery.h"

#include "enemy_portraits.h"
#include "enemy_roster.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPixmapCache>

#include <cmath>

namespace varnel {
namespace {

constexpr int kColumns = 8;
constexpr int kPitch = 40;
constexpr int kLeft = 6;
constexpr int kTop = 22;  // below the page caption
bool InComposite(int entry) { return CompositePart(entry) >= 0; }

}  // namespace

QPoint EnemyPicturePosition(int entry) {
  const int page = RosterEntry(entry).page;
  if (InComposite(entry)) {
    // The three parts touch, forming one picture below the page's grid.
    return {kLeft + 2 + CompositePart(entry) * EnemyPictureSize(entry).width(), kTop + 3 * kPitch + 10};
  }
  int slot = 0;
  for (int i = 0; i < entry; ++i) {
    if (RosterEntry(i).page == page && !InComposite(i)) ++slot;
  }
  return {kLeft + (slot % kColumns) * kPitch, kTop + (slot / kColumns) * kPitch};
}

bool EnemyPictureFramedAtStart(int entry) {
  static const std::pair<int, int> unframed[] = {{50, 51},   {113, 130}, {147, 149}, {162, 163},
                                                 {177, 180}, {184, 186}, {188, 190}};
  for (const auto& [first, last] : unframed) {
    if (entry >= first && entry <= last) return false;
  }
  return true;
}

EnemyPicture::EnemyPicture(int entry, QWidget* page) : ChoicePicture(page), entry_(entry) {
  const QString name = QString::fromUtf8(RosterEntry(entry).name);
  setObjectName(QStringLiteral("Image1(%1)").arg(entry));
  setToolTip(name);  // also its name to a screen reader
  setScaledContents(true);
  setMouseTracking(true);
  setGeometry(QRect(EnemyPicturePosition(entry), EnemyPictureSize(entry)));
  setBordered(EnemyPictureFramedAtStart(entry));
}

void EnemyPicture::setBordered(bool bordered) {
  // Each change lays the frame out again, for every picture of the gallery.
  const QFrame::Shape shape = bordered ? QFrame::Box : QFrame::NoFrame;
  if (frameShape() != shape) setFrameShape(shape);
  if (lineWidth() != 1) setLineWidth(1);
}

void EnemyPicture::ensurePortrait() {
  if (hasPortrait()) return;
  // At the size of the frame's inside, so that painting copies it as it is.
  const int side = int(std::ceil(contentsRect().width() * devicePixelRatioF()));
  QPixmap portrait = EnemyPortrait(entry_, side);
  portrait.setDevicePixelRatio(devicePixelRatioF());
  setPixmap(portrait);
}

QPixmap EnemyPicture::previewPortrait(int side) const {
  const QString key = QStringLiteral("varnel-enemy-%1-%2").arg(entry_).arg(side);
  QPixmap portrait;
  if (!QPixmapCache::find(key, &portrait)) {
    portrait = EnemyPortrait(entry_, side);
    QPixmapCache::insert(key, portrait);
  }
  return portrait;
}

void EnemyPicture::choose() { emit clicked(entry_); }

void EnemyPicture::mouseMoveEvent(QMouseEvent* event) {
  emit hovered(entry_);
  ChoicePicture::mouseMoveEvent(event);
}

void EnemyPicture::paintEvent(QPaintEvent* event) {
  // A page raised by other means than the window's own page change.
  if (!hasPortrait()) ensurePortrait();
  ChoicePicture::paintEvent(event);
}

void EnemyPicture::focusInEvent(QFocusEvent* event) {
  ChoicePicture::focusInEvent(event);
  // The keyboard's way of pointing at a picture; a window coming to the
  // front names nothing.
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
    emit hovered(entry_);
}

}  // namespace varnel
