// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_session.h"

#include "dialogs.h"

namespace varnel {

ImageSession::ImageSession(const ImageFile& file, const QString& title, QObject* parent)
    : QObject(parent),
      image_(file, [title](const QString& text) { CurrentDialogs().Message(title, text); }),
      watch_(new ImageWatch(this)) {
  image_.history().onChange([this] { emit historyChanged(); });
  watch_->watch(file, &image_);
  connect(watch_, &ImageWatch::changed, this, &ImageSession::changedOutside);
  connect(watch_, &ImageWatch::lostImage, this, &ImageSession::lostImage);
}

}  // namespace varnel
