// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemy_gallery.h"

#include "enemy_portraits.h"
#include "enemy_roster.h"

#include <QMouseEvent>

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

EnemyPicture::EnemyPicture(int entry, QWidget* page) : QLabel(page), entry_(entry) {
  setObjectName(QStringLiteral("Image1(%1)").arg(entry));
  setToolTip(QString::fromUtf8(RosterEntry(entry).name));
  setPixmap(EnemyPortrait(entry));
  setScaledContents(true);
  setMouseTracking(true);
  setGeometry(QRect(EnemyPicturePosition(entry), EnemyPictureSize(entry)));
  setBordered(EnemyPictureFramedAtStart(entry));
}

void EnemyPicture::setBordered(bool bordered) {
  setFrameShape(bordered ? QFrame::Box : QFrame::NoFrame);
  setLineWidth(1);
}

void EnemyPicture::mouseMoveEvent(QMouseEvent* event) {
  emit hovered(entry_);
  QLabel::mouseMoveEvent(event);
}

void EnemyPicture::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked(entry_);
  }
  QLabel::mouseReleaseEvent(event);
}

}  // namespace varnel
