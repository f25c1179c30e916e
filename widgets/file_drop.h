// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lets a window take one file dropped anywhere on it, from a file manager.

#include <QObject>
#include <QPointer>

class QMimeData;
class QWidget;

namespace varnel {

// Accepts drags that carry exactly one local file over `window` or any of
// its controls, before the controls see them (a text box would otherwise
// paste the file's path as text), and emits `dropped` with the file's path
// once the drop is over, so a message it leads to never runs inside the
// drag of the file manager.
class FileDrop : public QObject {
  Q_OBJECT
 public:
  explicit FileDrop(QWidget* window);
  ~FileDrop() override;

  // The path of the one local file `data` carries; empty otherwise.
  static QString DroppedFile(const QMimeData* data);

 signals:
  void dropped(const QString& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> window_;
};

}  // namespace varnel
