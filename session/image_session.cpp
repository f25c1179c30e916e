// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_session.h"

#include "dialogs.h"
#include "original_choice.h"

#include <QFileInfo>

namespace varnel {

// The report function captures `title` by value, so it can still be called after the caller's
// string is gone.
ImageSession::ImageSession(const ImageFile& file, const QString& title, QObject* parent)
    : QObject(parent),
      image_(file, [title](const QString& text) { CurrentDialogs().Message(title, text); }),
      watch_(new ImageWatch(this)) {
  image_.history().onChange([this] { emit historyChanged(); });
  // Giving the watch `&image_` lets it stay quiet about a change that left the file as this
  // session's own last bracket left it.
  watch_->watch(file, &image_);
  connect(watch_, &ImageWatch::changed, this, &ImageSession::changedOutside);
  connect(watch_, &ImageWatch::lostImage, this, &ImageSession::lostImage);
  const OriginalChoices kept;
  // The lookup uses the image's resolved path, so a kept original is found whatever name the image
  // was opened under.
  const QString remembered = kept.forImage(file.path);
  if (remembered.isEmpty()) return;
  // setOriginal emits originalChanged here, inside the constructor, before any caller can have
  // connected to it.
  const Status taken = setOriginal(remembered);
  if (!taken.ok()) {
    // A file no longer there may be on a disk not mounted: it stays kept.
    if (QFileInfo::exists(remembered)) OriginalChoices().forget(file.path);
    CurrentDialogs().Message(title, taken.message());
  } else if (!original_->checksumNote().isEmpty()) {
    CurrentDialogs().Message(title, original_->checksumNote());
  }
}

Status ImageSession::setOriginal(const QString& path) {
  // If the open fails, original_ keeps its previous value and no signal is emitted.
  Result<OriginalImage> opened = OriginalImage::Open(path, image_);
  if (!opened.ok()) return Fail(opened.message());
  original_ = std::make_unique<OriginalImage>(std::move(*opened));
  emit originalChanged();
  return Status::Success();
}

}  // namespace varnel
