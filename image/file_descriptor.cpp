// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "file_descriptor.h"

#include "quoted_name.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace varnel {

QString SystemReason(int error) {
  switch (error) {
    case kFileEnded: return QStringLiteral("it became shorter");
    case kNotRegularFile: return QStringLiteral("it is not a regular file");
    case kMarkedReadOnly: return QStringLiteral("the file is read-only");
    case kOpenedForReading: return QStringLiteral("it was opened for reading only");
    default: break;
  }
  return QString::fromLocal8Bit(std::strerror(error));
}

QString CannotText(FileAction action, const QString& path, int error) {
  // The name on one line, whatever it holds.
  const QString quoted = QuotedName(path);
  const QString reason = SystemReason(error);
  switch (action) {
    case FileAction::Open: return QStringLiteral("Cannot open %1: %2.").arg(quoted, reason);
    case FileAction::OpenForWriting:
      return QStringLiteral("Cannot open %1 for writing: %2.").arg(quoted, reason);
    case FileAction::Read: return QStringLiteral("Cannot read %1: %2.").arg(quoted, reason);
    case FileAction::Write: return QStringLiteral("Cannot write %1: %2.").arg(quoted, reason);
    case FileAction::Flush: break;
  }
  return QStringLiteral("Cannot flush %1 to disk: %2.").arg(quoted, reason);
}

FileDescriptor::FileDescriptor(const QString& path, int flags) {
  const QByteArray name = QFile::encodeName(path);
  // Non-blocking only for the open itself: a pipe without a writer would
  // wait forever; the callers refuse what is no regular file anyway.
  const int opening = (flags | O_CLOEXEC | O_NONBLOCK) & ~O_CREAT;
  fd_ = ::open(name.constData(), opening);
  // Only the owner may leave the access time alone.
  if (fd_ < 0 && errno == EPERM && (flags & O_NOATIME) != 0)
    fd_ = ::open(name.constData(), opening & ~O_NOATIME);
  if (fd_ < 0) {
    openError_ = errno;
    return;
  }
  if ((flags & O_NONBLOCK) == 0) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), openError_(other.openError_) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    openError_ = other.openError_;
  }
  return *this;
}

FileDescriptor::~FileDescriptor() { close(); }

int FileDescriptor::status(struct stat& st) const { return ::fstat(fd_, &st) == 0 ? 0 : errno; }

int FileDescriptor::readAt(qint64 at, std::span<std::uint8_t> into) const {
  std::size_t got = 0;
  while (got < into.size()) {
    const ssize_t n = ::pread(fd_, into.data() + got, into.size() - got, off_t(at + qint64(got)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return kFileEnded;
    got += std::size_t(n);
  }
  return 0;
}

int FileDescriptor::writeAt(qint64 at, std::span<const std::uint8_t> bytes) const {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd_, bytes.data() + done, bytes.size() - done, off_t(at + qint64(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    done += std::size_t(n);
  }
  return 0;
}

int FileDescriptor::appendFrom(const FileDescriptor& source) const {
  std::array<char, 1 << 16> buffer{};
  for (;;) {
    const ssize_t got = ::read(source.fd_, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(fd_, buffer.data() + done, std::size_t(got - done));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return errno;
      if (put == 0) return EIO;
      done += put;
    }
  }
}

int FileDescriptor::setMode(mode_t mode) const { return ::fchmod(fd_, mode) == 0 ? 0 : errno; }

int FileDescriptor::sync() const { return ::fsync(fd_) == 0 ? 0 : errno; }

int FileDescriptor::syncData() const { return ::fdatasync(fd_) == 0 ? 0 : errno; }

int FileDescriptor::close() {
  if (fd_ < 0) return 0;
  const int fd = std::exchange(fd_, -1);
  return ::close(fd) == 0 ? 0 : errno;
}

}  // namespace varnel
