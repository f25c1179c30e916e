// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_open.h"

#include <QFile>

#include <fcntl.h>

namespace varnel {

Result<LockedImage> OpenLockedImage(const QString& path, const ImageAccess& access) {
  LockedImage opened{FileDescriptor(path, access.flags), {}, {}};
  if (!opened.fd.isOpen()) return Fail(CannotText(access.openAction, path, opened.fd.openError()));
  if (const int error = opened.fd.status(opened.st); error != 0)
    return Fail(CannotText(access.checkAction, path, error));
  // A device or a pipe could be endless, and is no image.
  if (!S_ISREG(opened.st.st_mode)) return Fail(CannotText(access.checkAction, path, kNotRegularFile));
  // Never a change half made: a writer waits for another and undoes what a
  // killed one left; a reader waits for a writer and leaves that to it.
  if (Status locked = LockImage(opened.fd, path, access.lock); !locked.ok()) return Fail(locked.message());
  if (access.journal == JournalLeft::Refuse) {
    if (Status clean = NoJournal(path); !clean.ok()) return Fail(clean.message());
    return opened;
  }
  Result<JournalRecovery> recovered = RecoverJournal(path, opened.fd);
  if (!recovered.ok()) return Fail(recovered.message());
  opened.recovery = std::move(*recovered);
  if (opened.recovery.outcome == JournalOutcome::Undone) {
    if (const int error = opened.fd.status(opened.st); error != 0)
      return Fail(CannotText(access.checkAction, path, error));
  }
  return opened;
}

Result<JournalRecovery> RecoverImage(const QString& imagePath) {
  // Nothing to open for when there is no journal.
  if (!JournalLeftBeside(imagePath)) return JournalRecovery{};
  Result<LockedImage> opened = OpenLockedImage(imagePath, {.flags = O_RDWR,
                                                           .lock = LockKind::Exclusive,
                                                           .journal = JournalLeft::Recover,
                                                           .openAction = FileAction::OpenForWriting});
  if (!opened.ok()) return Fail(opened.message());
  return std::move(opened->recovery);
}

}  // namespace varnel
