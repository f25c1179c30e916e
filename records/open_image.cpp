// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "open_image.h"

#include "image_open.h"

namespace varnel {

OpenImage::OpenImage(ImageFile file, Tell tell) : file_(std::move(file)), tell_(std::move(tell)) {}

Result<JournalRecovery> OpenImage::recover() {
  Result<JournalRecovery> recovered = RecoverImage(file_.path);
  if (recovered.ok() && !recovered->text.isEmpty() && tell_) tell_(recovered->text);
  return recovered;
}

Status OpenImage::access(RomOffset romEnd, const std::function<void(RomImage&)>& body) {
  RomImage image;
  if (Status opened = OpenRomImage(image, file_, romEnd); !opened.ok()) return opened;
  // Undone under this lock: the user hears of it as at the opening.
  if (image.recovery().outcome == JournalOutcome::Undone && tell_) tell_(image.recovery().text);
  if (seen_ && *seen_ != image.stampAtOpen()) changedBetween_ = true;
  closingSum_.reset();
  body(image);
  Status closed = CloseRomImage(image);
  seen_ = image.stampAtClose();
  ++brackets_;
  lastBracket_.reset();
  if (closed.ok()) lastBracket_ = BracketStamps{image.stampAtOpen(), image.stampAtClose()};
  if (closed.ok() && closingSum_) {
    sum_ = closingSum_;
    sum_->stamp = image.stampAtClose();
  } else if (!closed.ok() || image.wrote()) {
    sum_.reset();
  }
  closingSum_.reset();
  return closed;
}

std::optional<std::uint16_t> OpenImage::knownSum(const FileStamp& stamp,
                                                 const std::array<std::uint16_t, 2>& words) const {
  // The words too: where the file clock is coarse, another program's write
  // within one tick of ours leaves our stamp, but a writer of this suite
  // that moves the sum moves the words.
  if (sum_ && sum_->stamp == stamp && sum_->words == words) return sum_->sum;
  return std::nullopt;
}

bool OpenImage::ownChange(const FileStamp& now) {
  if (seen_ && *seen_ == now && !changedBetween_) return true;
  // Reported now: the owner's reload opens the file as it is seen here.
  seen_ = now;
  changedBetween_ = false;
  return false;
}

}  // namespace varnel
