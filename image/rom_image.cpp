// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "rom_image.h"

#include "image_journal.h"
#include "image_open.h"
#include "quoted_name.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <iterator>

#include <algorithm>
#include <limits>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel {
namespace {

constexpr qint64 kHeaderlessModulus = 0x8000;

QString Bytes(qint64 n) {
  return QStringLiteral("%1 bytes (0x%2)").arg(n).arg(QString::number(n, 16).toUpper());
}

// Size and permission checks shared by CheckRomImage and OpenRomImage; the
// size needed follows the header kind `kind`.
Status Examine(const QString& path, const struct stat& st, RomOffset romEnd, HeaderKind kind) {
  if (!S_ISREG(st.st_mode)) return Fail(CannotText(FileAction::Open, path, kNotRegularFile));
  // Root may write anything; a file marked read-only is still left alone.
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
    return Fail(CannotText(FileAction::OpenForWriting, path, kMarkedReadOnly));
  }
  const qint64 size = st.st_size;
  const qint64 needed = FileOffsetFor(romEnd, kind);
  if (size < needed || needed <= 0) {
    return Fail(QStringLiteral("%1 is too short to be this game's ROM image: it holds %2, "
                               "and this program needs at least %3.")
                    .arg(QuotedName(path), Bytes(size), Bytes(needed)));
  }
  return Status::Success();
}

bool FolderTakesNewFiles(const QString& path) {
  const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
  return ::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

int imageOpens = 0;  // the test seam's count

// The write-failure seam for tests.
struct InjectedFailure {
  int countdown = 0;  // 0: off
  int error = 0;
  bool lasting = false;  // every write from the countdown's end on fails
};
InjectedFailure injected;

int WriteAt(const FileDescriptor& fd, qint64 at, std::span<const std::uint8_t> bytes) {
  if (injected.countdown > 0 && --injected.countdown == 0) {
    if (injected.lasting) injected.countdown = 1;
    return injected.error;
  }
  return fd.writeAt(at, bytes);
}

QString KindText(HeaderKind kind) {
  return kind == HeaderKind::Copier ? QStringLiteral("with a 512-byte copier header")
                                    : QStringLiteral("without a copier header");
}

// The layout was decided when the image was opened; a file that now has
// the other kind's size was replaced or cut, and its offsets would be off.
Status SameLayout(const QString& path, qint64 size, HeaderKind opened) {
  const HeaderKind now = HeaderKindForSize(size);
  if (now == opened) return Status::Success();
  return Fail(QStringLiteral("%1 changed since it was opened: it now holds %2, the size of an image %3, "
                             "but it was opened as an image %4. Nothing was read or written; open the file "
                             "again to go on.")
                  .arg(QuotedName(path), Bytes(size), KindText(now), KindText(opened)));
}

// One past the last byte of a file of `size` bytes and kind `kind`, as a
// RomOffset (as far as one reaches).
RomOffset EndOfFile(qint64 size, HeaderKind kind) {
  const qint64 end = kind == HeaderKind::None ? size + kCopierHeaderSize : size;
  return RomOffset(std::uint32_t(std::min<qint64>(end, std::numeric_limits<std::uint32_t>::max())));
}

qint64 Nanoseconds(const struct timespec& time) { return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec; }

}  // namespace

FileStamp FileStamp::Of(const struct stat& st) {
  return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), qint64(st.st_size), Nanoseconds(st.st_mtim),
          Nanoseconds(st.st_ctim)};
}

std::optional<FileStamp> FileStamp::At(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
  return Of(st);
}

HeaderKind HeaderKindForSize(qint64 fileSize) {
  return fileSize % kHeaderlessModulus == 0 ? HeaderKind::None : HeaderKind::Copier;
}

qint64 FileOffsetFor(RomOffset at, HeaderKind kind) {
  return kind == HeaderKind::None ? qint64(at.value) - kCopierHeaderSize : qint64(at.value);
}

ImageFile ImageFile::At(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {path, HeaderKind::Copier};
  return {path, HeaderKindForSize(st.st_size)};
}

Status CheckRomImage(const QString& path, RomOffset romEnd) {
  // Opened for real, read-write and never created: the mode bits alone do
  // not tell about another user's file or an immutable one.
  const FileDescriptor fd(path, O_RDWR);
  if (!fd.isOpen()) {
    struct stat st {};
    const bool regular = ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
    return Fail(CannotText(regular ? FileAction::OpenForWriting : FileAction::Open, path, fd.openError()));
  }
  struct stat st {};
  if (const int error = fd.status(st); error != 0) return Fail(CannotText(FileAction::Open, path, error));
  return Examine(path, st, romEnd, HeaderKindForSize(st.st_size));
}

RomImage::~RomImage() { release(); }

void RomImage::release() {
  fd_.close();
  pages_.clear();
  pending_.clear();
}

void RomImage::begin(const QString& path) {
  release();
  path_ = path;
  status_ = Status::Success();
  recovery_ = {};
  wrote_ = false;
  ++imageOpens;
}

void RomImage::take(FileDescriptor fd, const struct stat& st, HeaderKind header, RomOffset romEnd,
                    bool writable) {
  fd_ = std::move(fd);
  size_ = st.st_size;
  openStamp_ = FileStamp::Of(st);
  closeStamp_ = openStamp_;
  header_ = header;
  romEnd_ = romEnd;
  writable_ = writable;
}

void RomImage::fail(FileAction action, int error) {
  if (status_.ok()) status_ = Fail(CannotText(action, path_, error));
}

bool RomImage::locate(RomOffset at, qint64& fileOffset, qint64 length) {
  if (!fd_.isOpen() || !status_.ok()) return false;
  fileOffset = FileOffsetFor(at, header_);
  if (qint64(at.value) + length > qint64(romEnd_.value) || fileOffset < 0 || fileOffset + length > size_) {
    status_ = Fail(QStringLiteral("Offset 0x%1 lies outside the checked part of %2.")
                       .arg(QString::number(at.value, 16).toUpper(), QuotedName(path_)));
    return false;
  }
  return true;
}

Status OpenRomImage(RomImage& image, const ImageFile& file, RomOffset romEnd) {
  image.begin(file.path);
  const QString& path = file.path;
  // Read, compare and write without another program of the suite between;
  // a change another one left cut short is undone first. Reads need not
  // touch the access time.
  Result<LockedImage> opened = OpenLockedImage(
      path, {.flags = O_RDWR | O_NOATIME, .lock = LockKind::Exclusive, .journal = JournalLeft::Recover});
  if (!opened.ok()) return Fail(opened.message());
  image.recovery_ = std::move(opened->recovery);
  const struct stat& st = opened->st;
  if (Status checked = Examine(path, st, romEnd, file.header); !checked.ok()) return checked;
  if (Status same = SameLayout(path, st.st_size, file.header); !same.ok()) return same;
  image.take(std::move(opened->fd), st, file.header, romEnd, true);
  return Status::Success();
}

Status OpenRomImageForReading(RomImage& image, const QString& path) {
  image.begin(path);
  Result<LockedImage> opened = OpenLockedImage(path, {.flags = O_RDONLY | O_NOATIME,
                                                      .lock = LockKind::Shared,
                                                      .journal = JournalLeft::Refuse,
                                                      .checkAction = FileAction::Read});
  if (!opened.ok()) return Fail(opened.message());
  const qint64 size = opened->st.st_size;
  const HeaderKind kind = HeaderKindForSize(size);
  image.take(std::move(opened->fd), opened->st, kind, EndOfFile(size, kind), false);
  return Status::Success();
}

std::span<const std::uint8_t> RomImage::lastPage(RomOffset& first) const {
  if (!status_.ok() || !pending_.empty() || lastPage_ >= pages_.size()) return {};
  const Page& page = pages_[lastPage_];
  // Page offsets in the file back to ROM offsets, within the checked part.
  const qint64 shift = FileOffsetFor(RomOffset(0), header_);
  const qint64 begin = std::max<qint64>(page.start - shift, 0);
  const qint64 end =
      std::min<qint64>({page.start + std::min(kPageSize, size_ - page.start) - shift, qint64(romEnd_.value)});
  if (end <= begin) return {};
  first = RomOffset(std::uint32_t(begin));
  return {page.bytes.data() + (begin + shift - page.start), std::size_t(end - begin)};
}

const RomImage::Page* RomImage::loadPage(qint64 start) {
  if (lastPage_ < pages_.size() && pages_[lastPage_].start == start) return &pages_[lastPage_];
  for (std::size_t p = 0; p < pages_.size(); ++p) {
    if (pages_[p].start != start) continue;
    lastPage_ = p;
    return &pages_[p];
  }
  // Read in place: a page is too large to copy around.
  Page& page = pages_.emplace_back();
  page.start = start;
  const qint64 want = std::min(kPageSize, size_ - start);
  // A file that shrank since the open reads short: report it, never invent bytes.
  if (const int error = fd_.readAt(start, std::span(page.bytes).first(std::size_t(want))); error != 0) {
    pages_.pop_back();
    fail(FileAction::Read, error);
    return nullptr;
  }
  lastPage_ = pages_.size() - 1;
  return &page;
}

QByteArray RomImage::fileBytes() {
  if (!fd_.isOpen() || !status_.ok()) return {};
  QByteArray bytes(qsizetype(size_), Qt::Uninitialized);
  const auto into = std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), std::size_t(bytes.size()));
  if (const int error = fd_.readAt(0, into); error != 0) {
    fail(FileAction::Read, error);
    return {};
  }
  return bytes;
}

bool RomImage::readFile(qint64 at, std::uint8_t* into, std::size_t n) {
  // Past a page or two, straight from the file: the pages would only copy it.
  if (n > std::size_t(kPageSize)) {
    if (const int error = fd_.readAt(at, std::span(into, n)); error != 0) {
      fail(FileAction::Read, error);
      return false;
    }
    return true;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const qint64 offset = at + qint64(i);
    const Page* page = loadPage(offset - offset % kPageSize);
    if (!page) return false;
    into[i] = page->bytes[std::size_t(offset - page->start)];
  }
  return true;
}

void RomImage::writePending() {
  std::vector<JournalRun> runs;
  for (auto& [at, bytes] : pending_) {
    // A run of adjacent bytes goes in one write.
    JournalRun run{at, std::vector<std::uint8_t>(bytes.size()), std::move(bytes)};
    if (!readFile(run.at, run.before.data(), run.before.size())) return;  // nothing written yet
    if (run.before != run.after) runs.push_back(std::move(run));
  }
  if (runs.empty()) return;
  // A folder that takes no new files has room for no journal either; the
  // user who chose to write without a backup there writes without one.
  const bool journaled = !withoutJournal_ || FolderTakesNewFiles(path_);
  if (Status journal = journaled ? WriteJournal(path_, fd_, runs, fields_) : Status::Success();
      !journal.ok()) {
    status_ = Fail(journal.message() + QStringLiteral(" Nothing of this change was written."));
    return;
  }
  for (std::size_t r = 0; r < runs.size(); ++r) {
    if (const int error = WriteAt(fd_, runs[r].at, runs[r].after); error != 0) {
      abandon(runs, CannotText(FileAction::Write, path_, error));
      return;
    }
    WriteStepDone();
  }
  // The size never changes: the bytes alone, before the journal may go.
  if (const int error = fd_.syncData(); error != 0) {
    abandon(runs, CannotText(FileAction::Flush, path_, error));
    return;
  }
  WriteStepDone();
  wrote_ = true;
  if (struct stat st{}; fd_.status(st) == 0) closeStamp_ = FileStamp::Of(st);
  if (Status removed = journaled ? RemoveJournal(path_) : Status::Success(); !removed.ok()) {
    // Left there, the journal would hold every reader back until a writer
    // opens the image: the change is taken back, and said.
    abandon(runs, removed.message());
    return;
  }
}

void RomImage::abandon(const std::vector<JournalRun>& runs, const QString& failed) {
  wrote_ = false;
  // Put back every run, a short write may have changed part of any; then
  // read the file itself to tell the user what it holds.
  for (const JournalRun& run : runs) (void)WriteAt(fd_, run.at, run.before);
  (void)fd_.syncData();
  QStringList differing;
  for (const JournalRun& run : runs) {
    std::vector<std::uint8_t> now(run.before.size());
    const bool read = fd_.readAt(run.at, now) == 0;
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (read && now[i] == run.before[i]) continue;
      differing << QStringLiteral("0x") + QString::number(run.at + qint64(i), 16).toUpper();
    }
  }
  if (differing.isEmpty()) {
    (void)::unlink(QFile::encodeName(JournalPathFor(path_)).constData());
    status_ = Fail(failed + QStringLiteral(" Nothing of this change was written."));
    return;
  }
  status_ =
      Fail(failed + QStringLiteral(" Putting the old bytes back failed too: the file still differs at %1 "
                                   "(file offsets). Its journal %2 keeps the old bytes; opening the image "
                                   "again puts them back, or keeps the change should the file then hold "
                                   "all of it.")
                        .arg(differing.mid(0, 8).join(QStringLiteral(", ")) +
                                 (differing.size() > 8 ? QStringLiteral("…") : QString()),
                             QuotedName(JournalPathFor(path_))));
}

Status CloseRomImage(RomImage& image) {
  if (!image.fd_.isOpen()) return image.status_;
  if (image.status_.ok() && !image.pending_.empty()) image.writePending();
  if (const int error = image.fd_.close(); error != 0) image.fail(FileAction::Write, error);
  image.pages_.clear();
  image.pending_.clear();
  image.fields_ = 0;
  image.withoutJournal_ = false;
  return image.status_;
}

const std::uint8_t* RomImage::pendingByte(qint64 at) const {
  auto after = pending_.upper_bound(at);
  if (after == pending_.begin()) return nullptr;
  const auto& [start, bytes] = *std::prev(after);
  return at < start + qint64(bytes.size()) ? &bytes[std::size_t(at - start)] : nullptr;
}

void RomImage::keep(qint64 at, std::span<const std::uint8_t> bytes) {
  const qint64 end = at + qint64(bytes.size());
  // The first run that touches or overlaps [at, end), and the last.
  auto first = pending_.upper_bound(at);
  if (first != pending_.begin()) {
    const auto before = std::prev(first);
    if (before->first + qint64(before->second.size()) >= at) first = before;
  }
  auto last = first;
  while (last != pending_.end() && last->first <= end) ++last;
  if (first == last) {
    pending_.emplace_hint(last, at, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    return;
  }
  // One run from the first one's start (or `at`) to the furthest end.
  const qint64 start = std::min(at, first->first);
  const auto lastRun = std::prev(last);
  const qint64 stop = std::max(end, lastRun->first + qint64(lastRun->second.size()));
  std::vector<std::uint8_t> merged = std::move(first->second);
  if (first->first != start) merged.insert(merged.begin(), std::size_t(first->first - start), 0);
  merged.resize(std::size_t(stop - start));
  for (auto run = std::next(first); run != last; ++run)
    std::copy(run->second.begin(), run->second.end(), merged.begin() + (run->first - start));
  std::copy(bytes.begin(), bytes.end(), merged.begin() + (at - start));
  pending_.erase(first, last);
  pending_.emplace(start, std::move(merged));
}

std::uint8_t ReadRomByte(RomImage& image, RomOffset offset) {
  qint64 at = 0;
  if (!image.locate(offset, at)) return 0;
  if (const std::uint8_t* pending = image.pendingByte(at)) return *pending;
  const RomImage::Page* page = image.loadPage(at - at % RomImage::kPageSize);
  return page ? page->bytes[std::size_t(at - page->start)] : 0;
}

void ReadRomBytes(RomImage& image, RomOffset offset, std::span<std::uint8_t> into) {
  qint64 at = 0;
  if (!image.pending_.empty() || !image.locate(offset, at, qint64(into.size())) ||
      !image.readFile(at, into.data(), into.size())) {
    for (std::size_t i = 0; i < into.size(); ++i) into[i] = ReadRomByte(image, offset + std::uint32_t(i));
  }
}

void WriteRomBytes(RomImage& image, RomOffset offset, std::span<const std::uint8_t> bytes) {
  qint64 at = 0;
  if (bytes.empty() || !image.locate(offset, at, qint64(bytes.size()))) return;
  if (!image.writable_) {
    image.status_ = Fail(CannotText(FileAction::Write, image.path_, kOpenedForReading));
    return;
  }
  image.keep(at, bytes);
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

Status WithRomImage(const ImageFile& file, RomOffset romEnd, const std::function<void(RomImage&)>& body) {
  RomImage image;
  if (Status opened = OpenRomImage(image, file, romEnd); !opened.ok()) return opened;
  body(image);
  return CloseRomImage(image);
}

int ImageOpensForTesting() { return imageOpens; }

void FailNthImageWriteForTesting(int n, int error) { injected = {n, error, false}; }

void FailImageWritesFromForTesting(int n, int error) { injected = {n, error, true}; }

}  // namespace varnel
