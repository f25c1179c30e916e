// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_lock.h"

#include "quoted_name.h"

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>

#include <fcntl.h>

namespace varnel {
namespace {

constexpr int kDefaultWait = 2000;
int lockWait = kDefaultWait;

// 0, EAGAIN while another description holds a conflicting lock, or the error.
int TryLock(const FileDescriptor& fd, LockKind kind) {
  struct flock lock {};
  lock.l_type = kind == LockKind::Exclusive ? F_WRLCK : F_RDLCK;
  lock.l_whence = SEEK_SET;  // start 0, length 0: the whole file, however it grows
  if (::fcntl(fd.native(), F_OFD_SETLK, &lock) == 0) return 0;
  return errno == EACCES ? EAGAIN : errno;
}

}  // namespace

Status LockImage(const FileDescriptor& fd, const QString& path, LockKind kind) {
  // Polled rather than F_OFD_SETLKW: that one waits without end.
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    const int error = TryLock(fd, kind);
    if (error == 0) return Status::Success();
    if (error != EAGAIN && error != EINTR) {
      // A file system without locks still gets the rest of the guard.
      if (error == ENOLCK || error == EINVAL || error == EOPNOTSUPP) return Status::Success();
      return Fail(CannotText(FileAction::Open, path, error));
    }
    if (waited.elapsed() >= lockWait) break;
    QThread::msleep(5);
  }
  return Fail(QStringLiteral("Another program is writing %1; nothing was read or written. "
                             "Try again when it has finished.")
                  .arg(QuotedName(path)));
}

void SetImageLockWaitForTesting(int milliseconds) {
  lockWait = milliseconds > 0 ? milliseconds : kDefaultWait;
}

}  // namespace varnel
