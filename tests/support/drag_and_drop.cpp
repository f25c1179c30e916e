// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "drag_and_drop.h"

#include <QApplication>
#include <QDropEvent>
#include <QUrl>
#include <QWidget>

namespace varnel::testing {

std::unique_ptr<QMimeData> FileUrls(const QStringList& paths) {
  auto data = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
  data->setUrls(urls);
  return data;
}

bool DragAndDrop(QWidget* target, const QMimeData& data, Qt::DropActions offered) {
  return DragAndDropAt(target, data, target->rect().center(), offered);
}

bool DragAndDropAt(QWidget* target, const QMimeData& data, QPoint at, Qt::DropActions offered) {
  QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted() || enter.dropAction() == Qt::MoveAction) return false;
  QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  if (!move.isAccepted()) return false;
  QDropEvent drop(QPointF(at), offered, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  QCoreApplication::processEvents();
  return drop.isAccepted() && drop.dropAction() != Qt::MoveAction;
}

}  // namespace varnel::testing
