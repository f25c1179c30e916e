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

constexpr qint64 kHeaderlessModulus = 0x8000;

QString Reason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

QString Quoted(const QString& path) { return QStringLiteral("\"%1\"").arg(path); }

QString Bytes(qint64 n) {
  return QStringLiteral("%1 bytes (0x%2)").arg(n).arg(QString::number(n, 16).toUpper());
}

// Size and permission checks shared by CheckRomImage and OpenRomImage.
RomStatus Examine(const QString& path, const struct stat& st, RomOffset romEnd) {
  if (!S_ISREG(st.st_mode)) {
    return RomStatus::Failure(QStringLiteral("Cannot open %1: it is not a regular file.").arg(Quoted(path)));
  }
  // Root may write anything; a file marked read-only is still left alone.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    return RomStatus::Failure(
        QStringLiteral("Cannot open %1 for writing: the file is read-only.").arg(Quoted(path)));
  }
  const qint64 size = st.st_size;
  const qint64 needed = FileOffsetFor(romEnd, HeaderKindForSize(size));
  if (size < needed || needed <= 0) {
    return RomStatus::Failure(QStringLiteral("%1 is too short to be this game's ROM image: it holds %2, "
                                             "and this program needs at least %3.")
                                  .arg(Quoted(path), Bytes(size), Bytes(needed)));
  }
  return RomStatus::Success();
}

}  // namespace

HeaderKind HeaderKindForSize(qint64 fileSize) {
  return fileSize % kHeaderlessModulus == 0 ? HeaderKind::None : HeaderKind::Copier;
}

qint64 FileOffsetFor(RomOffset at, HeaderKind kind) {
  return kind == HeaderKind::None ? qint64(at.value) - kCopierHeaderSize : qint64(at.value);
}

qint64 FileOffsetIn(const QString& path, RomOffset at) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return at.value;
  return FileOffsetFor(at, HeaderKindForSize(st.st_size));
}

RomStatus CheckRomImage(const QString& path, RomOffset romEnd) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
    return RomStatus::Failure(QStringLiteral("Cannot open %1: %2.").arg(Quoted(path), Reason(errno)));
  }
  return Examine(path, st, romEnd);
}

RomImage::~RomImage() { release(); }

void RomImage::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  pages_.clear();
  pending_.clear();
}

void RomImage::fail(const QString& what, int error) {
  if (!status_.ok) return;
  status_ = RomStatus::Failure(QStringLiteral("Cannot %1 %2: %3.").arg(what, Quoted(path_), Reason(error)));
}

bool RomImage::locate(RomOffset at, qint64& fileOffset) {
  if (fd_ < 0 || !status_.ok) return false;
  fileOffset = FileOffsetFor(at, header_);
  if (at >= romEnd_ || fileOffset < 0 || fileOffset >= size_) {
    status_ = RomStatus::Failure(QStringLiteral("Offset 0x%1 lies outside the checked part of %2.")
                                     .arg(QString::number(at.value, 16).toUpper(), Quoted(path_)));
    return false;
  }
  return true;
}

RomStatus OpenRomImage(RomImage& image, const QString& path, RomOffset romEnd) {
  image.release();
  image.path_ = path;
  image.status_ = RomStatus::Success();
  // No O_CREAT: a missing image is a failed open, never a new empty file.
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    return RomStatus::Failure(QStringLiteral("Cannot open %1: %2.").arg(Quoted(path), Reason(error)));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int error = errno;
    ::close(fd);
    return RomStatus::Failure(QStringLiteral("Cannot open %1: %2.").arg(Quoted(path), Reason(error)));
  }
  if (RomStatus checked = Examine(path, st, romEnd); !checked.ok) {
    ::close(fd);
    return checked;
  }
  image.fd_ = fd;
  image.size_ = st.st_size;
  image.header_ = HeaderKindForSize(st.st_size);
  image.romEnd_ = romEnd;
  return RomStatus::Success();
}

RomStatus CloseRomImage(RomImage& image) {
  if (image.fd_ < 0) return image.status_;
  if (image.status_.ok) {
    auto it = image.pending_.begin();
    while (it != image.pending_.end() && image.status_.ok) {
      // Gather a run of adjacent bytes into one write.
      const qint64 start = it->first;
      std::vector<std::uint8_t> run;
      while (it != image.pending_.end() && it->first == start + qint64(run.size())) {
        run.push_back(it->second);
        ++it;
      }
      std::size_t done = 0;
      while (done < run.size()) {
        const ssize_t n =
            ::pwrite(image.fd_, run.data() + done, run.size() - done, off_t(start + qint64(done)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
          image.fail(QStringLiteral("write"), n < 0 ? errno : EIO);
          break;
        }
        done += std::size_t(n);
      }
    }
  }
  const int fd = image.fd_;
  image.fd_ = -1;
  if (::close(fd) != 0) image.fail(QStringLiteral("write"), errno);
  image.pages_.clear();
  image.pending_.clear();
  return image.status_;
}

std::uint8_t ReadRomByte(RomImage& image, RomOffset offset) {
  qint64 at = 0;
  if (!image.locate(offset, at)) return 0;
  if (!image.pending_.empty()) {
    if (auto w = image.pending_.find(at); w != image.pending_.end()) return w->second;
  }
  const qint64 start = at - at % RomImage::kPageSize;
  for (const RomImage::Page& page : image.pages_) {
    if (page.start == start) return page.bytes[std::size_t(at - start)];
  }
  RomImage::Page page{start, {}};
  const qint64 want = std::min(RomImage::kPageSize, image.size_ - start);
  qint64 got = 0;
  while (got < want) {
    const ssize_t n =
        ::pread(image.fd_, page.bytes.data() + got, std::size_t(want - got), off_t(start + got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A file that shrank since the open reads short: report it, never invent bytes.
      image.fail(QStringLiteral("read"), n < 0 ? errno : EIO);
      return 0;
    }
    got += n;
  }
  image.pages_.push_back(page);
  return image.pages_.back().bytes[std::size_t(at - start)];
}

void WriteRomByte(RomImage& image, RomOffset offset, std::uint8_t value) {
  qint64 at = 0;
  if (!image.locate(offset, at)) return;
  image.pending_[at] = value;
}

std::uint16_t ReadRomWord(RomImage& image, RomOffset offset) {
  const std::uint16_t low = ReadRomByte(image, offset);
  const std::uint16_t high = ReadRomByte(image, offset + 1);
  return std::uint16_t(low | (high << 8));
}

void WriteRomWord(RomImage& image, RomOffset offset, std::int32_t value) {
  const auto word = std::uint32_t(value) & 0xFFFFu;
  WriteRomByte(image, offset, std::uint8_t(word & 0xFF));
  WriteRomByte(image, offset + 1, std::uint8_t(word >> 8));
}

RomStatus WithRomImage(const QString& path, RomOffset romEnd, const std::function<void(RomImage&)>& body) {
  RomImage image;
  if (RomStatus opened = OpenRomImage(image, path, romEnd); !opened.ok) return opened;
  body(image);
  return CloseRomImage(image);
}

}  // namespace varnel
