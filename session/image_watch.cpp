// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_watch.h"
#include "quoted_name.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace varnel {
namespace {

// Writers often touch a file several times in a row; one look after them.
constexpr int kSettleMilliseconds = 150;

}  // namespace

ImageWatch::ImageWatch(QObject* parent)
    : QObject(parent), watcher_(new QFileSystemWatcher(this)), settle_(new QTimer(this)) {
  settle_->setSingleShot(true);
  settle_->setInterval(kSettleMilliseconds);
  connect(settle_, &QTimer::timeout, this, &ImageWatch::look);
  connect(watcher_, &QFileSystemWatcher::fileChanged, settle_, qOverload<>(&QTimer::start));
  // A file replaced or removed shows in its folder.
  connect(watcher_, &QFileSystemWatcher::directoryChanged, settle_, qOverload<>(&QTimer::start));
}

void ImageWatch::watch(const ImageFile& image, OpenImage* own) {
  own_ = own;
  if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
  if (!watcher_->directories().isEmpty()) watcher_->removePaths(watcher_->directories());
  image_ = image;
  lost_ = false;
  const QFileInfo info(image.path);
  size_ = info.size();
  watcher_->addPath(image.path);
  watcher_->addPath(info.absolutePath());
}

void ImageWatch::look() {
  if (lost_ || image_.path.isEmpty()) return;
  const QFileInfo info(image_.path);
  QString why;
  if (!info.exists()) {
    why = QStringLiteral("%1 was removed or renamed by another program.").arg(QuotedName(image_.path));
  } else if (!info.isFile() || info.size() != size_) {
    why = QStringLiteral("%1 was replaced by another program with a file of another size or kind.")
              .arg(QuotedName(image_.path));
  }
  if (!why.isEmpty()) {
    lost_ = true;
    emit lostImage(why + QStringLiteral(" Nothing more is written to it; open the image again to go on."));
    return;
  }
  // A file saved by replacing it is a new file: the old watch went with it.
  if (!watcher_->files().contains(image_.path)) watcher_->addPath(image_.path);
  if (own_) {
    if (const std::optional<FileStamp> now = FileStamp::At(image_.path); now && own_->ownChange(*now)) return;
  }
  emit changed();
}

}  // namespace varnel
