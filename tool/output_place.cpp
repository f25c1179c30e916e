// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "output_place.h"

#include "quoted_name.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel::tool {
namespace {

// As many links as the system follows before it calls it a loop.
constexpr int kMostLinks = 40;

// Where a write through `path` lands when nothing is there yet: a dangling
// link is followed to the name it gives. Empty for a loop.
QString NewFileFor(const QString& path) {
  QString at = path;
  for (int hop = 0; hop < kMostLinks; ++hop) {
    const QFileInfo info(at);
    if (!info.isSymLink()) return at;
    at = info.symLinkTarget();
  }
  return {};
}

OutputPlace Refused(const QString& path, const QString& why) {
  OutputPlace place;
  place.refusal = QStringLiteral("%1 %2").arg(QuotedName(path), why);
  return place;
}

OutputPlace CannotWrite(const QString& path, int error) {
  OutputPlace place;
  place.refusal = QStringLiteral("cannot write %1: %2").arg(QuotedName(path), SystemReason(error));
  return place;
}

// A character device or a FIFO, opened without creating or truncating it.
OutputPlace OpenStream(const QString& path, bool fifo, OutputContent content) {
  FileDescriptor stream(path, O_WRONLY | O_NOCTTY);
  if (!stream.isOpen()) {
    // Opened without waiting: a FIFO that no program reads says so.
    if (fifo && stream.openError() == ENXIO)
      return Refused(path, QStringLiteral("is a FIFO that no program reads; start its reader first"));
    return CannotWrite(path, stream.openError());
  }
  struct stat opened {};
  if (const int error = stream.status(opened); error != 0) return CannotWrite(path, error);
  // Something else may have taken its name since it was looked at.
  if (!S_ISCHR(opened.st_mode) && !S_ISFIFO(opened.st_mode))
    return Refused(path, QStringLiteral("changed while it was opened"));
  if (content == OutputContent::Bytes && ::isatty(stream.native()) != 0)
    return Refused(path, QStringLiteral("is a terminal; an image or a patch is written to a file"));
  OutputPlace place;
  place.stream = std::move(stream);
  return place;
}

}  // namespace

OutputPlace PlaceOutput(const QString& path, OutputContent content) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
    if (errno != ENOENT) return CannotWrite(path, errno);
    OutputPlace place;
    place.file = NewFileFor(path);
    if (place.file.isEmpty()) return CannotWrite(path, ELOOP);
    return place;
  }
  if (S_ISREG(st.st_mode)) {
    OutputPlace place;
    place.file = QFileInfo(path).canonicalFilePath();
    if (place.file.isEmpty()) return CannotWrite(path, ENOENT);
    return place;
  }
  if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return OpenStream(path, S_ISFIFO(st.st_mode), content);
  if (S_ISDIR(st.st_mode)) return Refused(path, QStringLiteral("is a folder; give -o a file"));
  if (S_ISBLK(st.st_mode))
    return Refused(path, QStringLiteral("is a block device, which is never written; give -o a file"));
  if (S_ISSOCK(st.st_mode)) return Refused(path, QStringLiteral("is a socket; give -o a file"));
  return Refused(path, QStringLiteral("is not a regular file; give -o a file"));
}

int WriteInto(const FileDescriptor& stream, QByteArrayView bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(stream.native(), bytes.data() + done, std::size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += n;
  }
  return 0;
}

bool IsOwnStandardOutput(const QString& path) {
  struct stat output {};
  struct stat own {};
  if (::fstat(STDOUT_FILENO, &own) != 0) return false;
  if (::stat(QFile::encodeName(path).constData(), &output) != 0) return false;
  return output.st_dev == own.st_dev && output.st_ino == own.st_ino;
}

}  // namespace varnel::tool
