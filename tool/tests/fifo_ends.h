// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The other end of a FIFO, kept in a thread while the tool runs, and let
// go when the test is done with it whatever the tool did: nothing waits
// past a deadline.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel::testing {

// Longer than any case takes; a tool that waits past it has hung.
inline constexpr int kFifoDeadlineMs = 20000;

inline bool MakeFifo(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }

// Has the FIFO open for reading before the tool starts, so the tool finds
// a reader, and collects what comes until the writer closes it.
class FifoReader {
 public:
  explicit FifoReader(const QString& path) : path_(path) {
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ >= 0) thread_ = std::thread([this] { collect(); });
  }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;
  ~FifoReader() { finish(); }

  bool isOpen() const { return fd_ >= 0; }

  // Ends the read: a writer that comes and goes tells the thread the tool
  // will write nothing more, if it wrote at all. What was read.
  QByteArray finish() {
    if (thread_.joinable()) {
      const int poke = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (poke >= 0) ::close(poke);
      thread_.join();
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return read_;
  }

 private:
  void collect() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kFifoDeadlineMs);
    char buffer[65536];
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      pollfd ready{fd_, POLLIN, 0};
      // Linux tells no end before a writer has come and gone.
      if (left.count() <= 0 || ::poll(&ready, 1, int(left.count())) == 0) return;
      const ssize_t n = ::read(fd_, buffer, sizeof buffer);
      if (n == 0) return;
      if (n > 0) read_.append(buffer, n);
      if (n < 0 && errno != EAGAIN && errno != EINTR) return;
    }
  }

  QString path_;
  int fd_ = -1;
  QByteArray read_;
  std::thread thread_;
};

// Writes `bytes` into the FIFO once the tool opens it for reading.
class FifoWriter {
 public:
  FifoWriter(const QString& path, const QByteArray& bytes) : path_(path), bytes_(bytes) {
    thread_ = std::thread([this] { give(); });
  }
  FifoWriter(const FifoWriter&) = delete;
  FifoWriter& operator=(const FifoWriter&) = delete;
  // A tool that never opened the FIFO leaves the thread waiting in open: a
  // reader that comes and goes lets it through, and its write fails (the
  // test ignores SIGPIPE).
  ~FifoWriter() {
    const int poke = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (poke >= 0) ::close(poke);
    thread_.join();
  }

 private:
  void give() {
    const int fd = ::open(QFile::encodeName(path_).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    qsizetype done = 0;
    while (done < bytes_.size()) {
      const ssize_t n = ::write(fd, bytes_.constData() + done, std::size_t(bytes_.size() - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += n;
    }
    ::close(fd);
  }

  QString path_;
  QByteArray bytes_;
  std::thread thread_;
};

}  // namespace varnel::testing
