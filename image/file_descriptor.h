// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way the suite opens a file at the system level: an image, its
// backup, its header, the folder a backup goes in. The descriptor closes
// itself, every call gives 0 or the system's error number, and a failure
// is told to the user in one wording.

#include <QString>

#include <cstdint>
#include <span>

#include <sys/stat.h>

namespace varnel {

// Reasons of the suite's own, told in the same sentences as the system's
// error numbers.
enum : int {
  kFileEnded = -1,         // readAt: the file ended first; it became shorter since its size was taken
  kNotRegularFile = -2,    // a folder, a pipe, a device
  kMarkedReadOnly = -3,    // no write permission in its mode
  kOpenedForReading = -4,  // a write to a file opened for reading only
};

// The system's words for an errno value, or the words for a reason above.
QString SystemReason(int error);

// What was being done to a file when it failed.
enum class FileAction : std::uint8_t {
  Open,            // Cannot open "…": reason.
  OpenForWriting,  // Cannot open "…" for writing: reason.
  Read,            // Cannot read "…": reason.
  Write,           // Cannot write "…": reason.
  Flush,           // Cannot flush "…" to disk: reason.
};

// The one sentence for a file operation that failed: `error` is an errno
// value or a reason above.
QString CannotText(FileAction action, const QString& path, int error);

class FileDescriptor {
 public:
  FileDescriptor() = default;
  // Opens `path` with `flags` (O_RDONLY, O_RDWR, O_DIRECTORY...), never
  // creating it. Close-on-exec always; opening a pipe or a device never
  // waits; O_NOATIME is dropped where this user may not ask for it. On
  // failure isOpen() is false and openError() says why.
  FileDescriptor(const QString& path, int flags);
  // Takes over `fd` (from mkostemp, say).
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept;
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor();

  bool isOpen() const { return fd_ >= 0; }
  // The system's descriptor, for calls this class does not wrap (fcntl).
  int native() const { return fd_; }
  int openError() const { return openError_; }

  // Each of these gives 0 or the system's error number.
  int status(struct stat& st) const;
  // All of `into` from `at`: kFileEnded when the file ends first.
  int readAt(qint64 at, std::span<std::uint8_t> into) const;
  // All of `bytes` at `at`.
  int writeAt(qint64 at, std::span<const std::uint8_t> bytes) const;
  // Appends at the current position everything `source` has still to read.
  int appendFrom(const FileDescriptor& source) const;
  int setMode(mode_t mode) const;
  int sync() const;
  // The bytes only, and what reading them back needs: for a file whose
  // size this write keeps (fdatasync).
  int syncData() const;
  // Closes now; a later close does nothing.
  int close();

 private:
  int fd_ = -1;
  int openError_ = 0;
};

}  // namespace varnel
