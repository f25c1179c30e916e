// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The image an editor window has open, with what the window keeps for it:
// the open image (its history, its backup, what the program last saw of
// it) and the watch on the file. The window makes one for each image it
// opens and drops it with the image.

#include "image_watch.h"
#include "open_image.h"
#include "original_image.h"

#include <QObject>
#include <QString>

#include <memory>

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

  // The clean image this one is compared with (original_choice.h keeps
  // which); null when none. One kept for the image is opened with the
  // session; a refusal is told under the title and it is forgotten.
  const OriginalImage* original() const { return original_.get(); }
  // Opens `path` as the original (OriginalImage::Open); refused, nothing
  // changes and the reason is given.
  Status setOriginal(const QString& path);

 signals:
  // Another program changed the file; reported once its writes settle.
  void changedOutside();
  // Once: why the file can no longer be written to.
  void lostImage(const QString& why);
  // A write, undo or redo changed what the history can step.
  void historyChanged();
  // Another original was taken.
  void originalChanged();

 private:
  OpenImage image_;
  ImageWatch* watch_;
  std::unique_ptr<OriginalImage> original_;
};

}  // namespace varnel
