// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_drop.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace varnel {

FileDrop::FileDrop(QWidget* window) : QObject(window), window_(window) {
  // Drags over controls that refuse drops reach the nearest one that takes them.
  window->setAcceptDrops(true);
  qApp->installEventFilter(this);
}

FileDrop::~FileDrop() {
  if (qApp) qApp->removeEventFilter(this);
}

QString FileDrop::DroppedFile(const QMimeData* data) {
  if (!data || !data->hasUrls()) return {};
  const QList<QUrl> urls = data->urls();
  if (urls.size() != 1 || !urls.first().isLocalFile()) return {};
  return urls.first().toLocalFile();
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) return false;
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!window_ || !widget || (widget != window_ && !window_->isAncestorOf(widget))) return false;
  auto* drop = static_cast<QDropEvent*>(event);
  const QString path = DroppedFile(drop->mimeData());
  if (path.isEmpty()) return false;  // text and the like stay the controls' own
  // Never answer Move: the file manager would then delete the image.
  const Qt::DropActions offered = drop->possibleActions();
  if (offered & Qt::CopyAction) {
    drop->setDropAction(Qt::CopyAction);
  } else if (offered & Qt::LinkAction) {
    drop->setDropAction(Qt::LinkAction);
  } else {
    drop->ignore();
    return true;
  }
  drop->accept();
  if (type == QEvent::Drop) {
    QMetaObject::invokeMethod(
        this, [this, path] { emit dropped(path); }, Qt::QueuedConnection);
  }
  return true;
}

}  // namespace varnel
