// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Watches the open image for changes made outside the window: another
// editor, varnel-tool, a hex editor. A program that saves by replacing the
// file ends the system's watch on it; the watch is renewed on the new file.

#include "open_image.h"
#include "rom_image.h"

#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QTimer;

namespace varnel {

class ImageWatch : public QObject {
  Q_OBJECT
 public:
  explicit ImageWatch(QObject* parent = nullptr);

  // Watches `image` from now on; its size now is the one it must keep.
  // With `own`, the image's open object, a change that left the file as
  // this program's own last bracket left it is not reported: the window
  // already shows it.
  void watch(const ImageFile& image, OpenImage* own = nullptr);
  // The file was removed, or replaced by one of another size: nothing may
  // be written to it.
  bool lost() const { return lost_; }

 signals:
  // The file's bytes may have changed, reported once the changes settle.
  void changed();
  // Once per image: why the file can no longer be written to.
  void lostImage(const QString& why);

 private:
  void look();

  QFileSystemWatcher* watcher_;
  QTimer* settle_;
  ImageFile image_;
  OpenImage* own_ = nullptr;
  qint64 size_ = 0;
  bool lost_ = false;
};

}  // namespace varnel
