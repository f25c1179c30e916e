// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "rom_image.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel {
namespace {

// A file whose size is a multiple of 0x8000 is taken to have no header; any other size is taken to
// have a copier header. For example, 0x100000 bytes gives None and 0x100200 gives Copier.
constexpr qint64 kHeaderlessModulus = 0x8000;

QString Quoted(const QString& path) { return QStringLiteral("\"%1\"").arg(path); }

// For example, 512 gives "512 bytes (0x200)".
QString Bytes(qint64 n) {
  return QStringLiteral("%1 bytes (0x%2)").arg(n).arg(QString::number(n, 16).toUpper());
}

// Size and permission checks shared by CheckRomImage and OpenRomImage; the
// size needed follows the header kind `kind`.
Status Examine(const QString& path, const struct stat& st, RomOffset romEnd, HeaderKind kind) {
  // Directories and devices are turned away before any size or permission check.
  if (!S_ISREG(st.st_mode)) {
    return Status::Failure(QStringLiteral("Cannot open %1: it is not a regular file.").arg(Quoted(path)));
  }
  // Root may write anything; a file marked read-only is still left alone.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    // Only the mode bits are checked here; a file that is writable for nobody is refused.
    return Status::Failure(
        QStringLiteral("Cannot open %1 for writing: the file is read-only.").arg(Quoted(path)));
  }
  const qint64 size = st.st_size;
  const qint64 needed = FileOffsetFor(romEnd, kind);
  // The size needed is the file offset of romEnd for this header kind. A result of zero or less,
  // which can happen when a headerless layout subtracts the header from a small romEnd, is also
  // refused.
  if (size < needed || needed <= 0) {
    return Status::Failure(QStringLiteral("%1 is too short to be this game's ROM image: it holds %2, "
                                          "and this program needs at least %3.")
                               .arg(Quoted(path), Bytes(size), Bytes(needed)));
  }
  return Status::Success();
}

// The images this run wrote to, flushed when the program ends.
QStringList& WrittenImages() {
  // A function-local static, so it is built on first use; writePending adds each path once.
  static QStringList written;
  return written;
}

// The write-failure seam for tests.
struct InjectedFailure {
  // When set to n, the nth WriteAt call from then on fails with `error`.
  int countdown = 0;  // 0: off
  int error = 0;
};
InjectedFailure injected;

ssize_t WriteAt(int fd, const std::uint8_t* bytes, std::size_t n, qint64 at) {
  // The countdown is lowered only while it is positive, so after it fires it stays at 0 and later
  // writes go through. With n = 2, the first write succeeds and the second fails.
  if (injected.countdown > 0 && --injected.countdown == 0) {
    errno = injected.error;
    return -1;
  }
  return ::pwrite(fd, bytes, n, off_t(at));
}

// Writes all `n` bytes at `at`; false with errno set on failure.
bool WriteAll(int fd, const std::uint8_t* bytes, std::size_t n, qint64 at) {
  std::size_t done = 0;
  while (done < n) {
    const ssize_t written = WriteAt(fd, bytes + done, n - done, at + qint64(done));
    // An interrupted write is retried with the same arguments. A partial write moves `done`
    // forward and the loop goes on.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // A write that reports 0 bytes would loop forever, so it becomes EIO and callers can always
      // read errno.
      if (written == 0) errno = EIO;
      return false;
    }
    done += std::size_t(written);
  }
  return true;
}

QString KindText(HeaderKind kind) {
  return kind == HeaderKind::Copier ? QStringLiteral("with a 512-byte copier header")
                                    : QStringLiteral("without a copier header");
}

}  // namespace

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

HeaderKind HeaderKindForSize(qint64 fileSize) {
  return fileSize % kHeaderlessModulus == 0 ? HeaderKind::None : HeaderKind::Copier;
}

// ROM offsets count the header bytes. In a headerless file every ROM offset sits the header size
// earlier in the file; with a copier header the two offsets are equal.
qint64 FileOffsetFor(RomOffset at, HeaderKind kind) {
  return kind == HeaderKind::None ? qint64(at.value) - kCopierHeaderSize : qint64(at.value);
}

ImageFile ImageFile::At(const QString& path) {
  struct stat st {};
  // A file that cannot be stat'ed is treated as having a header; the open that follows then
  // reports the real error.
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {path, HeaderKind::Copier};
  return {path, HeaderKindForSize(st.st_size)};
}

Status CheckRomImage(const QString& path, RomOffset romEnd) {
  // Opened for real, read-write and never created: the mode bits alone do
  // not tell about another user's file or an immutable one.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
  // errno is saved before stat can change it. An existing regular file gets the "for writing"
  // wording, because the read-write open is what failed.
  if (fd < 0) {
    const int error = errno;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode)) {
      return Status::Failure(
          QStringLiteral("Cannot open %1 for writing: %2.").arg(Quoted(path), SystemReason(error)));
    }
    return Status::Failure(QStringLiteral("Cannot open %1: %2.").arg(Quoted(path), SystemReason(error)));
  }
  struct stat st {};
  // The header kind comes from the size of the file just opened, not from any earlier ImageFile.
  Status status =
      ::fstat(fd, &st) == 0
          ? Examine(path, st, romEnd, HeaderKindForSize(st.st_size))
          : Status::Failure(QStringLiteral("Cannot open %1: %2.").arg(Quoted(path), SystemReason(errno)));
  ::close(fd);
  return status;
}

RomImage::~RomImage() { release(); }

void RomImage::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  pages_.clear();
  pending_.clear();
}

// Only the first failure is kept; later errors in the same session do not replace it.
void RomImage::fail(const QString& what, int error) {
  if (!status_.ok()) return;
  status_ =
      Status::Failure(QStringLiteral("Cannot %1 %2: %3.").arg(what, Quoted(path_), SystemReason(error)));
}

bool RomImage::locate(RomOffset at, qint64& fileOffset) {
  // Refuses every access once the image is closed or has failed, so one error stops all later
  // reads and writes.
  if (fd_ < 0 || !status_.ok()) return false;
  fileOffset = FileOffsetFor(at, header_);
  // A miss sets status_ directly, so the session ends up failed and CloseRomImage writes nothing.
  if (at >= romEnd_ || fileOffset < 0 || fileOffset >= size_) {
    status_ = Status::Failure(QStringLiteral("Offset 0x%1 lies outside the checked part of %2.")
                                  .arg(QString::number(at.value, 16).toUpper(), Quoted(path_)));
    return false;
  }
  return true;
}

Status OpenRomImage(RomImage& image, const ImageFile& file, RomOffset romEnd) {
  // Release first, so reusing a RomImage drops its old descriptor, pages and pending bytes, and an
  // earlier failure is cleared.
  image.release();
  image.path_ = file.path;
  image.status_ = Status::Success();
  const QString& path = file.path;
  // No O_CREAT: a missing image is a failed open, never a new empty file.
  // Reads need not touch the access time (only the owner may ask that).
  const QByteArray name = QFile::encodeName(path);
  int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NOATIME);
  // O_NOATIME fails with EPERM for a caller who does not own the file, so the open is tried again
  // without it.
  if (fd < 0 && errno == EPERM) fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    return Status::Failure(QStringLiteral("Cannot open %1: %2.").arg(Quoted(path), SystemReason(error)));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    return Status::Failure(QStringLiteral("Cannot open %1: %2.").arg(Quoted(path), SystemReason(error)));
  }
  // Checked against the header kind recorded in `file`, so the size needed matches the layout the
  // caller expects.
  if (Status checked = Examine(path, st, romEnd, file.header); !checked.ok()) {
    ::close(fd);
    return checked;
  }
  // The layout was decided when the image was opened; a file that now has
  // the other kind's size was replaced or cut, and its offsets would be off.
  if (HeaderKindForSize(st.st_size) != file.header) {
    ::close(fd);
    return Status::Failure(
        QStringLiteral("%1 changed since it was opened: it now holds %2, the size of an image %3, "
                       "but it was opened as an image %4. Nothing was read or written; open the file "
                       "again to go on.")
            .arg(Quoted(path), Bytes(st.st_size), KindText(HeaderKindForSize(st.st_size)),
                 KindText(file.header)));
  }
  // The image is filled in only after every check has passed, so on any failure fd_ stays -1.
  image.fd_ = fd;
  image.size_ = st.st_size;
  image.header_ = file.header;
  image.romEnd_ = romEnd;
  return Status::Success();
}

// Returns nothing after a failure, while writes are pending (the cached bytes would be out of
// date), or when no page is cached. Otherwise it gives the last page's bytes as ROM offsets,
// clipped to zero, the end of the file and romEnd_.
std::span<const std::uint8_t> RomImage::lastPage(RomOffset& first) const {
  if (!status_.ok() || !pending_.empty() || lastPage_ >= pages_.size()) return {};
  const Page& page = pages_[lastPage_];
  // Page offsets in the file back to ROM offsets, within the checked part.
  const qint64 shift = FileOffsetFor(RomOffset(0), header_);
  // In a headerless file the shift is minus the header size, so a page at file offset 0 begins at
  // ROM offset equal to the header size.
  const qint64 begin = std::max<qint64>(page.start - shift, 0);
  const qint64 end =
      std::min<qint64>({page.start + std::min(kPageSize, size_ - page.start) - shift, qint64(romEnd_.value)});
  if (end <= begin) return {};
  first = RomOffset(std::uint32_t(begin));
  return {page.bytes.data() + (begin + shift - page.start), std::size_t(end - begin)};
}

// Cached bytes are copied one by one. At the first byte not in the cache, everything left is read
// straight from the file and the function returns, even if later bytes are cached.
bool RomImage::readFile(qint64 at, std::uint8_t* into, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const qint64 offset = at + qint64(i);
    const qint64 start = offset - offset % kPageSize;
    const auto page =
        std::find_if(pages_.begin(), pages_.end(), [&](const Page& p) { return p.start == start; });
    if (page != pages_.end()) {
      into[i] = page->bytes[std::size_t(offset - start)];
      continue;
    }
    std::size_t got = 0;
    while (got < n - i) {
      const ssize_t r = ::pread(fd_, into + i + got, n - i - got, off_t(offset + qint64(got)));
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) {
        fail(QStringLiteral("read"), r < 0 ? errno : EIO);
        return false;
      }
      got += std::size_t(r);
    }
    return true;
  }
  return true;
}

void RomImage::writePending() {
  struct Run {
    qint64 start;
    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> before;  // the file's own bytes, to put back
  };
  std::vector<Run> runs;
  // pending_ is walked in key order, so bytes at consecutive file offsets join the same run.
  for (auto it = pending_.begin(); it != pending_.end();) {
    // A run of adjacent bytes goes in one write.
    Run run{it->first, {}, {}};
    while (it != pending_.end() && it->first == run.start + qint64(run.bytes.size())) {
      run.bytes.push_back(it->second);
      ++it;
    }
    run.before.resize(run.bytes.size());
    // The bytes to put back are read for every run before anything is written. If a read fails,
    // fail has already set the status and the file is untouched.
    if (!readFile(run.start, run.before.data(), run.before.size())) return;  // nothing written yet
    runs.push_back(std::move(run));
  }
  for (std::size_t r = 0; r < runs.size(); ++r) {
    if (WriteAll(fd_, runs[r].bytes.data(), runs[r].bytes.size(), runs[r].start)) continue;
    const int error = errno;
    // Put back every run this close touched, the failed one included: a
    // short write may have changed part of it.
    bool restored = true;
    // The failed run is put back too, because a short write may have changed part of it. The loop
    // goes on after a failed restore so the other runs still get theirs.
    for (std::size_t k = 0; k <= r; ++k) {
      restored = WriteAll(fd_, runs[k].before.data(), runs[k].before.size(), runs[k].start) && restored;
    }
    status_ = Status::Failure(
        restored ? QStringLiteral("Cannot write %1: %2. Nothing of this change was written.")
                       .arg(Quoted(path_), SystemReason(error))
                 : QStringLiteral("Cannot write %1: %2. Putting back the bytes already written failed "
                                  "too, so the file may hold part of this change; its backup is %3.")
                       .arg(Quoted(path_), SystemReason(error), Quoted(path_ + QStringLiteral(".bak"))));
    return;
  }
  // A path is recorded for FlushWrittenImages only when at least one run was written.
  if (!runs.empty() && !WrittenImages().contains(path_)) WrittenImages().append(path_);
}

// Pending bytes are written only when the session has not failed, so a session with any error
// writes nothing. A failing close is reported as a write error. A second close returns the stored
// status.
Status CloseRomImage(RomImage& image) {
  if (image.fd_ < 0) return image.status_;
  if (image.status_.ok() && !image.pending_.empty()) image.writePending();
  const int fd = image.fd_;
  image.fd_ = -1;
  if (::close(fd) != 0) image.fail(QStringLiteral("write"), errno);
  image.pages_.clear();
  image.pending_.clear();
  return image.status_;
}
// Looks in the pending writes first, so a byte written in this session reads back before it
// reaches the file. Then it checks the last page used, then any cached page, and only then reads a
// new page. It returns 0 on any failure, so callers must check the status.
std::uint8_t ReadRomByte(RomImage& image, RomOffset offset) {
  qint64 at = 0;
  if (!image.locate(offset, at)) return 0;
  if (!image.pending_.empty()) {
    if (auto w = image.pending_.find(at); w != image.pending_.end()) return w->second;
  }
  const qint64 start = at - at % RomImage::kPageSize;
  if (image.lastPage_ < image.pages_.size() && image.pages_[image.lastPage_].start == start) {
    return image.pages_[image.lastPage_].bytes[std::size_t(at - start)];
  }
  for (std::size_t p = 0; p < image.pages_.size(); ++p) {
    if (image.pages_[p].start != start) continue;
    image.lastPage_ = p;
    return image.pages_[p].bytes[std::size_t(at - start)];
  }
  // Read in place: a page is too large to copy around.
  RomImage::Page& page = image.pages_.emplace_back();
  page.start = start;
  // The page at the end of the file may be shorter than kPageSize.
  const qint64 want = std::min(RomImage::kPageSize, image.size_ - start);
  qint64 got = 0;
  while (got < want) {
    const ssize_t n =
        ::pread(image.fd_, page.bytes.data() + got, std::size_t(want - got), off_t(start + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A file that shrank since the open reads short: report it, never invent bytes.
      image.pages_.pop_back();
      image.fail(QStringLiteral("read"), n < 0 ? errno : EIO);
      return 0;
    }
    got += n;
  }
  // The new page becomes the last page used, so the next read in it takes the fast check above.
  image.lastPage_ = image.pages_.size() - 1;
  return page.bytes[std::size_t(at - start)];
}

void WriteRomByte(RomImage& image, RomOffset offset, std::uint8_t value) {
  qint64 at = 0;
  if (!image.locate(offset, at)) return;
  // Only queued; the file changes when CloseRomImage writes the pending bytes.
  image.pending_[at] = value;
}

// Little-endian: bytes 0x34 then 0x12 give 0x1234.
std::uint16_t ReadRomWord(RomImage& image, RomOffset offset) {
  const std::uint16_t low = ReadRomByte(image, offset);
  const std::uint16_t high = ReadRomByte(image, offset + 1);
  return std::uint16_t(low | (high << 8));
}

void WriteRomWord(RomImage& image, RomOffset offset, std::int32_t value) {
  // Only the low 16 bits are kept: -1 gives 0xFFFF and 70000 gives 0x1170.
  const auto word = std::uint32_t(value) & 0xFFFFu;
  WriteRomByte(image, offset, std::uint8_t(word & 0xFF));
  WriteRomByte(image, offset + 1, std::uint8_t(word >> 8));
}

Status WithRomImage(const ImageFile& file, RomOffset romEnd, const std::function<void(RomImage&)>& body) {
  RomImage image;
  if (Status opened = OpenRomImage(image, file, romEnd); !opened.ok()) return opened;
  // The body cannot return an error; failures inside it show up in the status that CloseRomImage
  // returns.
  body(image);
  return CloseRomImage(image);
}

Status FlushRomImage(const QString& path) {
  // Opened read-only just to fsync data that earlier sessions wrote through other descriptors.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    const int error = errno;
    if (fd >= 0) ::close(fd);
    return Status::Failure(
        QStringLiteral("Cannot flush %1 to disk: %2.").arg(Quoted(path), SystemReason(error)));
  }
  ::close(fd);
  return Status::Success();
}

Status FlushWrittenImages() {
  Status first;
  // Every recorded path is flushed even after one fails; the first failure is the one returned.
  for (const QString& path : WrittenImages()) {
    Status flushed = FlushRomImage(path);
    if (first.ok() && !flushed.ok()) first = std::move(flushed);
  }
  return first;
}

void FailNthImageWriteForTesting(int n, int error) { injected = {n, error}; }

}  // namespace varnel
