// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Byte access to a ROM image file, one open-transfer-close bracket at a time.
//
// Offsets given to this layer are those of an image that begins with a
// 512-byte copier header. An image without that header (its size a multiple
// of 0x8000) is read and written 0x200 lower, so callers never need to know.

#include "file_descriptor.h"
#include "image_journal.h"
#include "result.h"

#include <sys/stat.h>

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <vector>

namespace varnel {

inline constexpr std::uint32_t kCopierHeaderSize = 0x200;

// A byte position as the editors count it: in an image that begins with a
// copier header. A type of its own, so that an offset and a value cannot
// trade places in a call.
struct RomOffset {
  std::uint32_t value = 0;

  constexpr RomOffset() = default;
  constexpr explicit RomOffset(std::uint32_t at) : value(at) {}
  constexpr RomOffset operator+(std::uint32_t n) const { return RomOffset(value + n); }
  friend constexpr auto operator<=>(RomOffset, RomOffset) = default;
};

enum class HeaderKind { Copier, None };

// Adjacent bytes from `at`: as they are and as they are to be (as many of each).
struct ByteRun {
  RomOffset at;
  std::vector<std::uint8_t> before;
  std::vector<std::uint8_t> after;
  friend bool operator==(const ByteRun&, const ByteRun&) = default;
};

// What tells one state of a file from another without reading it: which
// file it is, its size and when it was last changed, to the nanosecond.
// Two writes within one tick of the system's file clock (a few
// milliseconds) may leave the same stamp.
struct FileStamp {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  qint64 size = 0;
  qint64 modified = 0;  // nanoseconds
  qint64 changed = 0;   // nanoseconds: the inode's change time, which no program sets
  friend bool operator==(const FileStamp&, const FileStamp&) = default;

  static FileStamp Of(const struct stat& st);
  // The file at `path` as it is now; nullopt when it cannot be examined.
  static std::optional<FileStamp> At(const QString& path);
};

HeaderKind HeaderKindForSize(qint64 fileSize);
// The offset in a file of the given kind that holds the byte at `at`.
qint64 FileOffsetFor(RomOffset at, HeaderKind kind);

// An image as the program opened it: its path, and the header kind that
// its size gave then. The kind is kept for the program's run, so a file
// that changes size while open is refused rather than addressed 0x200 off.
struct ImageFile {
  QString path;
  HeaderKind header = HeaderKind::Copier;

  // The file at `path` as it is now: its size decides the header kind (a
  // copier header when it cannot be examined; opening it will say why).
  static ImageFile At(const QString& path);
  qint64 fileOffset(RomOffset at) const { return FileOffsetFor(at, header); }
};

// Checks, without writing anything, that `path` is an existing regular file
// that this program can really open for reading and writing (never creating
// it), not marked read-only, and long enough to hold every byte up to (not
// including) `romEnd`. Every bracket checks the same.
Status CheckRomImage(const QString& path, RomOffset romEnd);

// The open file of one load or save. Reads are served from 16 KiB pages read
// on first use; writes are kept and reach the file, in runs of adjacent
// bytes, at CloseRomImage, all or nothing. The first failure sticks: later
// reads give 0, later writes are dropped, and CloseRomImage reports it
// without writing. An image opened for reading only refuses every write.
class RomImage {
 public:
  RomImage() = default;
  RomImage(const RomImage&) = delete;
  RomImage& operator=(const RomImage&) = delete;
  ~RomImage();  // abandons pending writes if still open

  bool isOpen() const { return fd_.isOpen(); }
  const QString& path() const { return path_; }
  HeaderKind header() const { return header_; }
  // The image as it was opened: a later write keeps its header kind.
  ImageFile file() const { return {path_, header_}; }
  // The file's size when it was opened.
  qint64 size() const { return size_; }
  // The file held every byte below `end` when it was opened.
  bool reaches(RomOffset end) const { return FileOffsetFor(end, header_) <= size_; }
  // The first failure since the open, or success.
  const Status& status() const { return status_; }
  // How many of the user's fields the pending writes make, for the
  // journal's report; 0 counts bytes.
  void setFields(int fields) { fields_ = fields; }
  // The user chose to write without a backup: where the folder takes no
  // new file, this close writes without a journal too.
  void allowWithoutJournal() { withoutJournal_ = true; }

  // The whole file as it is on the disk, without the pending writes: for a
  // sum over every byte under this bracket's lock. Empty after a failure.
  QByteArray fileBytes();
  // The bytes of the page read last that lie below the checked end, as
  // offsets from `first`: for reading many bytes with one check each.
  // Empty after a failure and while writes are pending.
  std::span<const std::uint8_t> lastPage(RomOffset& first) const;

  // The open file, for a copy taken under this bracket's lock (the backup).
  const FileDescriptor& descriptor() const { return fd_; }
  // What the open found beside the image and undid: an interrupted change.
  const JournalRecovery& recovery() const { return recovery_; }
  // The file as the open found it (after any recovery) and, once closed,
  // as the close left it: after this bracket's own write, if it wrote.
  const FileStamp& stampAtOpen() const { return openStamp_; }
  const FileStamp& stampAtClose() const { return closeStamp_; }
  // The close wrote bytes to the file.
  bool wrote() const { return wrote_; }

 private:
  friend Status OpenRomImage(RomImage&, const ImageFile&, RomOffset);
  friend Status OpenRomImageForReading(RomImage&, const QString&);
  friend Status CloseRomImage(RomImage&);
  friend std::uint8_t ReadRomByte(RomImage&, RomOffset);
  friend void ReadRomBytes(RomImage&, RomOffset, std::span<std::uint8_t>);
  friend void WriteRomBytes(RomImage&, RomOffset, std::span<const std::uint8_t>);

  // Large enough that one read covers all of a program's records in a region.
  static constexpr qint64 kPageSize = 16384;
  struct Page {
    qint64 start;
    std::array<std::uint8_t, kPageSize> bytes;
  };

  void begin(const QString& path);
  void take(FileDescriptor fd, const struct stat& st, HeaderKind header, RomOffset romEnd, bool writable);
  bool locate(RomOffset at, qint64& fileOffset, qint64 length = 1);
  // Keeps `bytes` for the file offset `at`, merged with the runs kept before.
  void keep(qint64 at, std::span<const std::uint8_t> bytes);
  const std::uint8_t* pendingByte(qint64 at) const;
  void fail(FileAction action, int error);
  void release();
  const Page* loadPage(qint64 start);
  // The file's own bytes (not the pending ones) at [at, at + n).
  bool readFile(qint64 at, std::uint8_t* into, std::size_t n);
  void writePending();
  // After a failure part-way: the old bytes back, and the report.
  void abandon(const std::vector<JournalRun>& runs, const QString& failed);

  FileDescriptor fd_;
  QString path_;
  HeaderKind header_ = HeaderKind::Copier;
  qint64 size_ = 0;
  RomOffset romEnd_;
  bool writable_ = false;
  std::vector<Page> pages_;
  std::size_t lastPage_ = 0;                             // most reads fall in the page read last
  std::map<qint64, std::vector<std::uint8_t>> pending_;  // runs, by file offset; none touch
  int fields_ = 0;
  bool withoutJournal_ = false;
  bool wrote_ = false;
  JournalRecovery recovery_;
  FileStamp openStamp_;
  FileStamp closeStamp_;
  Status status_;
};

// Opens `file` for reading and writing. Never creates or truncates a file;
// refuses a file that fails CheckRomImage for `romEnd`, and one whose size
// now belongs to the other header kind than the one it was opened with.
// Locks the image for this program alone until the close (LockImage), and
// first undoes a change another run left cut short (RecoverJournal; the
// image's recovery() says what it found).
Status OpenRomImage(RomImage& image, const ImageFile& file, RomOffset romEnd);
// Opens the file at `path` for reading only, for code that never writes:
// no write permission is needed, every byte of the file is in reach, and
// its size now decides the header kind. Refuses what is no regular file,
// and an image with a journal beside it (NoJournal); waits for a writer.
Status OpenRomImageForReading(RomImage& image, const QString& path);
// Writes what was written since the open and closes the file: the journal
// first (image_journal.h), then the bytes, flushed, then the journal goes.
// When a write fails, the bytes this close already wrote are put back from
// the file's own bytes read before; the report says that nothing was
// written when the file, read again, shows so, and where it differs if not.
Status CloseRomImage(RomImage& image);

std::uint8_t ReadRomByte(RomImage& image, RomOffset at);
// Many bytes from `at` at once (0 after a failure, as ReadRomByte).
void ReadRomBytes(RomImage& image, RomOffset at, std::span<std::uint8_t> into);
// Keeps `bytes` to be written from `at` at the close.
void WriteRomBytes(RomImage& image, RomOffset at, std::span<const std::uint8_t> bytes);
inline void WriteRomByte(RomImage& image, RomOffset at, std::uint8_t value) {
  WriteRomBytes(image, at, std::span(&value, 1));
}
// Little-endian, unsigned: low byte at `at`.
std::uint16_t ReadRomWord(RomImage& image, RomOffset at);
// Stores the low 16 bits of `value`, low byte first.
void WriteRomWord(RomImage& image, RomOffset at, std::int32_t value);

// ReadRomByte for many reads in a row: a byte of the page read last costs
// one comparison; any other goes through ReadRomByte.
class RomReader {
 public:
  explicit RomReader(RomImage& image) : image_(image) {}
  std::uint8_t operator()(RomOffset at) {
    const std::uint32_t in = at.value - first_.value;
    if (in < page_.size()) return page_[in];
    const std::uint8_t byte = ReadRomByte(image_, at);
    page_ = image_.lastPage(first_);
    return byte;
  }

 private:
  RomImage& image_;
  RomOffset first_;
  std::span<const std::uint8_t> page_;
};

// One whole bracket: open, run `body`, close.
Status WithRomImage(const ImageFile& file, RomOffset romEnd, const std::function<void(RomImage&)>& body);

// Tests: how many brackets (read-write or read-only) opened an image since
// the program started.
int ImageOpensForTesting();

// Tests: the `n`-th write of a run to any image from now on (1 = the next)
// fails with `error`; 0 turns it off. Shows all-or-nothing without a full disk.
void FailNthImageWriteForTesting(int n, int error);
// Tests: the `n`-th write and every later one fail with `error` (a full disk).
void FailImageWritesFromForTesting(int n, int error);

}  // namespace varnel
