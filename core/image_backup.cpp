// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_backup.h"

#include "file_descriptor.h"
#include "image_journal.h"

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
  return Fail(QStringLiteral("No backup of \"%1\" could be made at \"%2\": %3.")
                  .arg(imagePath, BackupPathFor(imagePath), SystemReason(error)));
}

// Fills the new `copy` with what `source` holds, with its permissions, on
// the disk; 0 or the system's error number.
int CopyImage(const FileDescriptor& source, const FileDescriptor& copy) {
  struct stat st {};
  if (const int error = source.status(st); error != 0) return error;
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

}  // namespace

QString BackupPathFor(const QString& imagePath) { return imagePath + QStringLiteral(".bak"); }

Result<Backup> BackUpImage(const QString& imagePath) {
  const QByteArray backup = QFile::encodeName(BackupPathFor(imagePath));
  struct stat seen {};
  if (::lstat(backup.constData(), &seen) == 0) return Backup::AlreadyThere;

  const FileDescriptor source(imagePath, O_RDONLY);
  if (!source.isOpen()) return Failure(imagePath, source.openError());
  const QByteArray folder = QFile::encodeName(QFileInfo(imagePath).absolutePath());
  QByteArray temporary = folder + "/." + QFile::encodeName(QFileInfo(imagePath).fileName()) + ".bak-XXXXXX";
  const FileDescriptor copy(::mkostemp(temporary.data(), O_CLOEXEC));
  if (!copy.isOpen()) return Failure(imagePath, errno);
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
