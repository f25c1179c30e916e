// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way an image is opened at the system level, for a bracket, a
// whole read or a recovery: opened (never created), a regular file, locked,
// and a journal left beside it dealt with, in that order.

#include "file_descriptor.h"
#include "image_journal.h"
#include "image_lock.h"
#include "result.h"

#include <QString>

#include <sys/stat.h>

namespace varnel {

// What a journal left beside the image means to this open.
enum class JournalLeft {
  Recover,  // a writer: the interrupted change is undone first
  Refuse,   // a reader: the open fails, an interrupted change is not its to resolve
};

struct ImageAccess {
  int flags = 0;  // O_RDWR, O_RDONLY, with O_NOATIME where wanted
  LockKind lock = LockKind::Shared;
  JournalLeft journal = JournalLeft::Refuse;
  FileAction openAction = FileAction::Open;   // how a failed open reads
  FileAction checkAction = FileAction::Open;  // how a failed look at it, or no regular file, reads
};

struct LockedImage {
  FileDescriptor fd;
  struct stat st {};         // as it is once the journal is dealt with
  JournalRecovery recovery;  // Recover: what was found beside the image
};

Result<LockedImage> OpenLockedImage(const QString& path, const ImageAccess& access);

// The same step alone, for a writer about to write: opens and locks the
// image, then recovers it from its journal (RecoverJournal).
Result<JournalRecovery> RecoverImage(const QString& imagePath);

}  // namespace varnel
