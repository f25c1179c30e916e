// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool_streams.h"

#include "file_descriptor.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel::tool {
namespace {

constexpr qint64 kChunk = 1 << 16;

// How much more to read into `had` bytes: a chunk, or what is left of `most`.
qint64 Wanted(qint64 had, qint64 most) { return most < 0 ? kChunk : std::min(kChunk, most - had); }

// Whether `fd` has bytes, or has ended, within `patience`; fails saying
// how long nothing came.
Status Arrived(int fd, std::chrono::milliseconds patience) {
  for (;;) {
    pollfd ready{fd, POLLIN, 0};
    const int n = ::poll(&ready, 1, int(patience.count()));
    if (n > 0) return Status::Success();
    if (n == 0) {
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(patience).count();
      return Fail(QStringLiteral("nothing came from it for %1 %2")
                      .arg(seconds)
                      .arg(seconds == 1 ? QStringLiteral("second") : QStringLiteral("seconds")));
    }
    if (errno != EINTR) return Fail(SystemReason(errno));
  }
}

}  // namespace

Result<QByteArray> ReadAtMost(QIODevice& device, qint64 most) {
  QByteArray bytes;
  // A pipe gives what has arrived so far: read until it says it has ended.
  for (;;) {
    const qint64 wanted = Wanted(bytes.size(), most);
    if (wanted <= 0) return bytes;
    const qsizetype had = bytes.size();
    bytes.resize(had + wanted);
    const qint64 got = device.read(bytes.data() + had, wanted);
    if (got < 0) return Fail(device.errorString());
    bytes.resize(had + got);
    if (got == 0) return bytes;
  }
}

Result<QByteArray> ReadNamedAtMost(const QString& path, qint64 most, std::chrono::milliseconds patience) {
  // Opened and read without blocking: a stream is waited on only in poll.
  const FileDescriptor file(path, O_RDONLY | O_NONBLOCK);
  if (!file.isOpen()) return Fail(SystemReason(file.openError()));
  return ReadOpenAtMost(file.native(), most, patience);
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the descriptor, then the count, as read(2) takes them
Result<QByteArray> ReadOpenAtMost(int fd, qint64 most, std::chrono::milliseconds patience) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Fail(SystemReason(errno));
  const bool regular = S_ISREG(st.st_mode);
  QByteArray bytes;
  // A file's size is known: one buffer, never grown by copying.
  if (regular) bytes.reserve((most < 0 ? st.st_size : std::min<qint64>(st.st_size, most)) + kChunk);
  for (;;) {
    const qint64 wanted = Wanted(bytes.size(), most);
    if (wanted <= 0) return bytes;
    if (!regular) {
      if (const Status arrived = Arrived(fd, patience); !arrived) return Fault{arrived.message()};
    }
    const qsizetype had = bytes.size();
    bytes.resize(had + wanted);
    const ssize_t got = ::read(fd, bytes.data() + had, std::size_t(wanted));
    const int error = got < 0 ? errno : 0;
    bytes.resize(had + std::max<qsizetype>(got, 0));
    if (got == 0) return bytes;
    if (error != 0 && error != EINTR && error != EAGAIN) return Fail(SystemReason(error));
  }
}

}  // namespace varnel::tool
