// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_backup.h"

#include "file_descriptor.h"
#include "image_journal.h"
#include "image_lock.h"
#include "name_beside.h"
#include "quoted_name.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel {
namespace {

Fault Failure(const QString& imagePath, int error) {
  return Fail(QStringLiteral("No backup of %1 could be made at %2: %3.")
                  .arg(QuotedName(imagePath), QuotedName(BackupPathFor(imagePath)), SystemReason(error)));
}

// Fills the new `copy` with what `source` holds, with its permissions, on
// the disk; 0 or the system's error number.
int CopyImage(const FileDescriptor& source, const FileDescriptor& copy) {
  struct stat st {};
  if (const int error = source.status(st); error != 0) return error;
  // From the start, wherever an earlier read left the position.
  if (::lseek(source.native(), 0, SEEK_SET) != 0) return errno;
  if (const int error = copy.appendFrom(source); error != 0) return error;
  if (const int error = copy.setMode(st.st_mode & 0777); error != 0) return error;
  return copy.sync();
}

// Gives `temporary` the name `backup` without ever replacing a file that
// appeared meanwhile: a hard link, or where links are not supported a rename
// that will not replace. 0, EEXIST, or the system's error number.
int NameWithoutReplacing(const QByteArray& temporary, const QByteArray& backup) {
  if (::link(temporary.constData(), backup.constData()) == 0) {
    ::unlink(temporary.constData());
    return 0;
  }
  const int linkError = errno;
  if (linkError == EEXIST) return EEXIST;
  if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, backup.constData(), RENAME_NOREPLACE) == 0)
    return 0;
  return errno == EINVAL || errno == ENOSYS ? linkError : errno;
}

// Why what lies at the backup's name is no backup.
Fault NoBackup(const QString& imagePath, const struct stat& seen, qint64 imageSize) {
  QString what;
  if (S_ISLNK(seen.st_mode)) {
    what = QStringLiteral("a symbolic link");
  } else if (S_ISDIR(seen.st_mode)) {
    what = QStringLiteral("a folder");
  } else if (!S_ISREG(seen.st_mode)) {
    what = QStringLiteral("not a regular file");
  } else {
    what = QStringLiteral("%1 bytes long, and the image %2").arg(seen.st_size).arg(imageSize);
  }
  return Fail(QStringLiteral("No backup of %1 could be made: %2 is %3, so it is no copy of the image, and it "
                             "is left as it is.")
                  .arg(QuotedName(imagePath), QuotedName(BackupPathFor(imagePath)), what));
}

// An exclusive lock on the temporary copy, without waiting: true when taken.
bool Claim(const FileDescriptor& copy) {
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return ::fcntl(copy.native(), F_OFD_SETLK, &lock) == 0;
}

// The file open as `fd` is still the one at `path`.
bool StillNamed(const FileDescriptor& fd, const QByteArray& path) {
  struct stat open {};
  struct stat named {};
  return fd.status(open) == 0 && ::lstat(path.constData(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

// Temporary copies a killed run left ("`prefix`XXXXXX" in `folder`); one
// that another run is still writing is locked, and stays.
void RemoveStaleCopies(const QByteArray& folder, const QByteArray& prefix) {
  const QDir dir(QFile::decodeName(folder));
  const QStringList names = dir.entryList({QFile::decodeName(prefix) + QStringLiteral("??????")},
                                          QDir::Files | QDir::Hidden | QDir::System);
  for (const QString& name : names) {
    const QString path = dir.filePath(name);
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const FileDescriptor stale(path, O_RDWR);
    if (stale.isOpen() && Claim(stale)) ::unlink(QFile::encodeName(path).constData());
  }
}

}  // namespace

QString BackupPathFor(const QString& imagePath) { return PathBeside(imagePath, QStringLiteral(".bak")); }

Result<Backup> BackUpImage(const QString& imagePath, const FileDescriptor* locked) {
  const QByteArray backup = QFile::encodeName(BackupPathFor(imagePath));
  const FileDescriptor opened = locked ? FileDescriptor() : FileDescriptor(imagePath, O_RDONLY);
  const FileDescriptor& source = locked ? *locked : opened;
  if (!source.isOpen()) return Failure(imagePath, source.openError());
  struct stat image {};
  if (const int error = source.status(image); error != 0) return Failure(imagePath, error);
  struct stat seen {};
  if (::lstat(backup.constData(), &seen) == 0) {
    // Only a regular file of the image's size can be a copy of it.
    if (S_ISREG(seen.st_mode) && seen.st_size == image.st_size) return Backup::AlreadyThere;
    return NoBackup(imagePath, seen, image.st_size);
  }
  const QByteArray folder = QFile::encodeName(QFileInfo(imagePath).absolutePath());
  // ".", the name, ".bak-" and mkostemp's six letters in one file name.
  const QByteArray prefix =
      "." + FittedName(QFile::encodeName(QFileInfo(imagePath).fileName()), 12) + ".bak-";
  RemoveStaleCopies(folder, prefix);
  QByteArray temporary;
  FileDescriptor copy;
  // Locked while the copy is made, so another run's clean-up leaves it be;
  // one that took it in the moment before the lock makes us start again.
  for (int attempt = 0; attempt < 8 && !copy.isOpen(); ++attempt) {
    temporary = folder + "/" + prefix + "XXXXXX";
    copy = FileDescriptor(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!copy.isOpen()) return Failure(imagePath, errno);
    if (!Claim(copy) || !StillNamed(copy, temporary)) copy.close();
  }
  if (!copy.isOpen()) return Failure(imagePath, EBUSY);
  // The image as a whole, never half of another program's change.
  if (Status shared = locked ? Status::Success() : LockImage(source, imagePath, LockKind::Shared);
      !shared.ok()) {
    ::unlink(temporary.constData());
    return Fail(shared.message());
  }
  int error = CopyImage(source, copy);
  if (error == 0) error = NameWithoutReplacing(temporary, backup);
  if (error != 0) ::unlink(temporary.constData());
  if (error == EEXIST) return Backup::AlreadyThere;
  if (error != 0) return Failure(imagePath, error);
  const FileDescriptor directory(QFile::decodeName(folder), O_RDONLY | O_DIRECTORY);
  if (directory.isOpen()) (void)directory.sync();  // the new name on disk too
  WriteStepDone();
  return Backup::Made;
}

}  // namespace varnel
