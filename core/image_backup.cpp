// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_backup.h"

#include "rom_image.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel {
namespace {

BackupResult Failure(const QString& imagePath, const QString& why) {
  return {BackupResult::Failed, QStringLiteral("No backup of \"%1\" could be made at \"%2\": %3.")
                                    .arg(imagePath, BackupPathFor(imagePath), why)};
}

// Closes a descriptor when it goes out of scope.
struct Descriptor {
  int fd = -1;
  explicit Descriptor(int opened) : fd(opened) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  // Appends everything `source` has still to read.
  bool copyFrom(const Descriptor& source) const;
};

bool Descriptor::copyFrom(const Descriptor& source) const {
  const int from = source.fd;
  const int to = fd;
  std::array<char, 1 << 16> buffer{};
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(to, buffer.data() + done, std::size_t(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        if (put == 0) errno = EIO;
        return false;
      }
      done += put;
    }
  }
}

}  // namespace

QString BackupPathFor(const QString& imagePath) { return imagePath + QStringLiteral(".bak"); }

BackupResult BackUpImage(const QString& imagePath) {
  const QByteArray image = QFile::encodeName(imagePath);
  const QByteArray backup = QFile::encodeName(BackupPathFor(imagePath));
  struct stat seen {};
  if (::lstat(backup.constData(), &seen) == 0) return {BackupResult::AlreadyThere, {}};

  Descriptor source{::open(image.constData(), O_RDONLY | O_CLOEXEC)};
  struct stat st {};
  if (source.fd < 0 || ::fstat(source.fd, &st) != 0) return Failure(imagePath, SystemReason(errno));

  const QByteArray folder = QFile::encodeName(QFileInfo(imagePath).absolutePath());
  QByteArray temporary = folder + "/." + QFile::encodeName(QFileInfo(imagePath).fileName()) + ".bak-XXXXXX";
  Descriptor copy{::mkostemp(temporary.data(), O_CLOEXEC)};
  if (copy.fd < 0) return Failure(imagePath, SystemReason(errno));
  const auto abandon = [&](int error) {
    ::unlink(temporary.constData());
    return Failure(imagePath, SystemReason(error));
  };
  if (!copy.copyFrom(source) || ::fchmod(copy.fd, st.st_mode & 0777) != 0 || ::fsync(copy.fd) != 0) {
    return abandon(errno);
  }
  // A hard link gives the name without ever replacing a file that appeared
  // meanwhile; where links are not supported, a rename that will not replace.
  if (::link(temporary.constData(), backup.constData()) != 0) {
    const int linkError = errno;
    if (linkError == EEXIST) {
      ::unlink(temporary.constData());
      return {BackupResult::AlreadyThere, {}};
    }
    if (::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, backup.constData(), RENAME_NOREPLACE) != 0) {
      return abandon(errno == EINVAL || errno == ENOSYS ? linkError : errno);
    }
  } else {
    ::unlink(temporary.constData());
  }
  Descriptor directory{::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (directory.fd >= 0) ::fsync(directory.fd);  // the new name on disk too
  return {BackupResult::Made, {}};
}

}  // namespace varnel
