// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The image an editor window has open, with what the window keeps for it:
// the open image (its history, its backup, what the program last saw of
// it) and the watch on the file. The window makes one for each image it
// opens and drops it with the image.

#include "image_watch.h"
#include "open_image.h"

#include <QObject>
#include <QString>

namespace varnel {

class ImageSession : public QObject {
  Q_OBJECT
 public:
  // `file` as the opening gate gave it. What a bracket does on its own (an
  // interrupted change undone) is told through the dialog seam under `title`.
  ImageSession(const ImageFile& file, const QString& title, QObject* parent = nullptr);

  OpenImage& image() { return image_; }
  const ImageFile& file() const { return image_.file(); }
  // The file was removed or replaced: nothing more may be written to it.
  bool lost() const { return watch_->lost(); }

 signals:
  // Another program changed the file; reported once its writes settle.
  void changedOutside();
  // Once: why the file can no longer be written to.
  void lostImage(const QString& why);
  // A write, undo or redo changed what the history can step.
  void historyChanged();

 private:
  OpenImage image_;
  ImageWatch* watch_;
};

}  // namespace varnel
