// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_journal.h"

#include "name_beside.h"
#include "quoted_name.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel {
namespace {

// Layout, little-endian: magic, device, inode, size, fields, run count,
// the image's path (length, then its bytes); per run its file offset,
// length, old bytes, new bytes; then a 64-bit FNV-1a of everything before
// it. A journal must end exactly there. The first layout lacked the path.
constexpr char kMagicStart[7] = {'V', 'A', 'R', 'N', 'E', 'L', 'J'};
constexpr char kFirstLayout = '1';
constexpr char kLayout = '2';
constexpr std::size_t kMagicSize = 8;
// Larger than any journal of an image this suite opens.
constexpr qint64 kLargestJournal = qint64(1) << 28;
// Longer than any path a journal names.
constexpr std::uint64_t kLongestPath = 1 << 16;
// Numbers a damaged journal set aside may take: ".damaged", ".damaged.2", …
constexpr int kMostSetAside = 100;

int killAfter = 0;     // the test seam: 0 off
int failJournals = 0;  // the test seam: an error number, 0 off

std::uint64_t Fnv1a(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const std::uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3ULL;
  return hash;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the value, then how many of its bytes
void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}

// The device is kept for the record only: it changes when the file system
// comes back on another device, and the image is still the same file.
struct Identity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  bool sameFile(const Identity& other) const { return inode == other.inode && size == other.size; }
};

Identity IdentityOf(const struct stat& st) {
  return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::uint64_t(st.st_size)};
}

struct Journal {
  Identity identity;
  std::uint64_t fields = 0;
  QByteArray image;  // the image's path, in the second layout
  std::vector<JournalRun> runs;
};

// What lies at a journal's name.
enum class Shape : std::uint8_t {
  Whole,     // a journal, checksum right
  NotOurs,   // no journal of this suite at all
  CutShort,  // the start of one: it ends before its own layout does
  Damaged,   // its layout or its checksum is wrong
};

struct Parsed {
  Shape shape = Shape::Damaged;
  Journal journal;  // as much as could be read
};

// Reads the fields of a journal in order; any read past its end fails.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool number(std::uint64_t& value, int n) {
    if (left() < std::size_t(n)) return false;
    value = 0;
    for (int i = 0; i < n; ++i) value |= std::uint64_t(bytes_[at_ + std::size_t(i)]) << (8 * i);
    at_ += std::size_t(n);
    return true;
  }
  bool bytes(std::vector<std::uint8_t>& into, std::size_t n) {
    if (left() < n) return false;
    into.assign(bytes_.begin() + std::ptrdiff_t(at_), bytes_.begin() + std::ptrdiff_t(at_ + n));
    at_ += n;
    return true;
  }
  std::size_t left() const { return bytes_.size() - at_; }
  std::size_t at() const { return at_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

std::vector<std::uint8_t> Encode(const Identity& identity, const QByteArray& image,
                                 std::span<const JournalRun> runs, int fields) {
  std::vector<std::uint8_t> out(std::begin(kMagicStart), std::end(kMagicStart));
  out.push_back(std::uint8_t(kLayout));
  Put(out, identity.device, 8);
  Put(out, identity.inode, 8);
  Put(out, identity.size, 8);
  Put(out, std::uint64_t(fields), 4);
  Put(out, runs.size(), 4);
  Put(out, std::uint64_t(image.size()), 4);
  out.insert(out.end(), image.begin(), image.end());
  for (const JournalRun& run : runs) {
    Put(out, std::uint64_t(run.at), 8);
    Put(out, run.before.size(), 4);
    out.insert(out.end(), run.before.begin(), run.before.end());
    out.insert(out.end(), run.after.begin(), run.after.end());
  }
  Put(out, Fnv1a(out), 8);
  return out;
}

bool StartsLikeAJournal(std::span<const std::uint8_t> bytes) {
  const std::size_t n = std::min(bytes.size(), sizeof kMagicStart);
  if (!std::equal(bytes.begin(), bytes.begin() + std::ptrdiff_t(n), std::begin(kMagicStart))) return false;
  return bytes.size() <= sizeof kMagicStart || bytes[7] == kFirstLayout || bytes[7] == kLayout;
}

// What `bytes` hold. Running out of bytes anywhere is a journal cut short;
// a field that cannot be, or a wrong checksum, is damage.
Parsed Parse(std::span<const std::uint8_t> bytes) {
  Parsed parsed;
  if (!StartsLikeAJournal(bytes)) return {Shape::NotOurs, {}};
  if (bytes.size() < kMagicSize) return {Shape::CutShort, {}};
  const bool named = bytes[7] == kLayout;
  Reader in(bytes.subspan(kMagicSize));
  Journal& journal = parsed.journal;
  std::uint64_t count = 0;
  std::uint64_t pathLength = 0;
  parsed.shape = Shape::CutShort;
  if (!in.number(journal.identity.device, 8) || !in.number(journal.identity.inode, 8) ||
      !in.number(journal.identity.size, 8) || !in.number(journal.fields, 4) || !in.number(count, 4))
    return parsed;
  if (named) {
    if (!in.number(pathLength, 4)) return parsed;
    std::vector<std::uint8_t> path;
    if (pathLength > kLongestPath) return {Shape::Damaged, std::move(journal)};
    if (!in.bytes(path, pathLength)) return parsed;
    journal.image = QByteArray(reinterpret_cast<const char*>(path.data()), qsizetype(path.size()));
  }
  for (std::uint64_t r = 0; r < count; ++r) {
    JournalRun run;
    std::uint64_t at = 0;
    std::uint64_t length = 0;
    if (!in.number(at, 8) || !in.number(length, 4)) return parsed;
    if (at > journal.identity.size || length > journal.identity.size - at) {
      parsed.shape = Shape::Damaged;
      return parsed;
    }
    run.at = qint64(at);
    if (!in.bytes(run.before, length) || !in.bytes(run.after, length)) {
      run.before.clear();
      journal.runs.push_back(std::move(run));  // its offset is still told
      return parsed;
    }
    journal.runs.push_back(std::move(run));
  }
  if (in.left() < 8) return parsed;
  const std::size_t body = kMagicSize + in.at();
  std::uint64_t stored = 0;
  parsed.shape = in.left() == 8 && in.number(stored, 8) && stored == Fnv1a(bytes.first(body))
                     ? Shape::Whole
                     : Shape::Damaged;
  return parsed;
}

// The image's own path, every link and ".." resolved; as given (made
// absolute) while it cannot be resolved.
QString ResolvedPath(const QString& imagePath) {
  const QByteArray name = QFile::encodeName(imagePath);
  if (char* real = ::realpath(name.constData(), nullptr)) {
    QString resolved = QFile::decodeName(real);
    std::free(real);  // NOLINT(cppcoreguidelines-no-malloc): realpath's own buffer
    return resolved;
  }
  return QFileInfo(imagePath).absoluteFilePath();
}

QString SetAsidePath(const QString& imagePath, int n) {
  return PathBeside(ResolvedPath(imagePath), n == 1 ? QStringLiteral("-journal.damaged")
                                                    : QStringLiteral("-journal.damaged.%1").arg(n));
}

// The first damaged journal set aside beside the image; empty when none.
// The numbers are taken in order, so the search ends at the first free one
// after the first.
QString SetAsideJournal(const QString& imagePath) {
  for (int n = 1; n <= kMostSetAside; ++n) {
    QString path = SetAsidePath(imagePath, n);
    struct stat seen {};
    if (::lstat(QFile::encodeName(path).constData(), &seen) == 0) return path;
    if (n > 1) break;
  }
  return {};
}

bool Exists(const QString& path) {
  struct stat seen {};
  return ::lstat(QFile::encodeName(path).constData(), &seen) == 0;
}

// Flushes the entries (a name made or removed) of the journal's folder to the disk.
int SyncFolder(const QString& imagePath) {
  const FileDescriptor folder(QFileInfo(JournalPathFor(imagePath)).absolutePath(), O_RDONLY | O_DIRECTORY);
  return folder.isOpen() ? folder.sync() : folder.openError();
}

QString LeftAlone(const QString& imagePath, const QString& why) {
  return QStringLiteral(
             "%1 %2: not used, and left where it is. %3 was not changed, and nothing is written to it while "
             "that file lies there; move it away once you know it is not needed.")
      .arg(QuotedName(JournalPathFor(imagePath)), why, QuotedName(imagePath));
}

// Why a journal is not to be trusted: only the image's owner, root, or
// this user (who may write the image) make journals, and only they may
// write one. Empty when it may be used.
QString Untrusted(const struct stat& journal, const struct stat& image) {
  if (!S_ISREG(journal.st_mode)) return QStringLiteral("is not a regular file");
  const uid_t owner = journal.st_uid;
  if (owner != image.st_uid && owner != 0 && owner != ::geteuid())
    return QStringLiteral("was left by another user");
  if ((journal.st_mode & (S_IWGRP | S_IWOTH)) != 0) return QStringLiteral("may be written by other users");
  return {};
}

// Every byte of each run is still the old one or the new one: nothing else
// wrote there since.
bool OnlyThisChange(const FileDescriptor& image, const Journal& journal,
                    std::vector<std::vector<std::uint8_t>>& now) {
  for (const JournalRun& run : journal.runs) {
    std::vector<std::uint8_t>& bytes = now.emplace_back(run.before.size());
    if (image.readAt(run.at, bytes) != 0) return false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] != run.before[i] && bytes[i] != run.after[i]) return false;
    }
  }
  return true;
}

// What a change held, for the user: its fields, or its bytes when it
// counted none (or a count no change of these bytes can have).
QString ChangeSize(const Journal& journal) {
  std::uint64_t bytes = 0;
  for (const JournalRun& run : journal.runs) bytes += run.before.size();
  const std::uint64_t fields = journal.fields;
  if (fields > 0 && fields <= bytes)
    return QStringLiteral("%1 %2").arg(fields).arg(fields == 1 ? "field" : "fields");
  return QStringLiteral("%1 %2").arg(bytes).arg(bytes == 1 ? "byte" : "bytes");
}

Result<JournalRecovery> Discard(const QString& imagePath) {
  const QByteArray name = QFile::encodeName(JournalPathFor(imagePath));
  if (::unlink(name.constData()) != 0 && errno != ENOENT)
    return Fail(CannotText(FileAction::Write, JournalPathFor(imagePath), errno));
  (void)SyncFolder(imagePath);
  return JournalRecovery{JournalOutcome::Discarded, {}};
}

QString OffsetsNamed(const Journal& journal) {
  QStringList offsets;
  for (const JournalRun& run : journal.runs) {
    if (offsets.size() == 8) {
      offsets << QStringLiteral("…");
      break;
    }
    offsets << QStringLiteral("0x") + QString::number(run.at, 16).toUpper();
  }
  return offsets.join(QStringLiteral(", "));
}

QString StillAside(const QString& imagePath, const QString& aside) {
  return QStringLiteral(
             "A damaged journal of %1 lies beside it, set aside as %2: it could not tell whether a change "
             "was left half made. Nothing is written to the image until that file is moved away; check the "
             "image first (or put its backup back).")
      .arg(QuotedName(imagePath), QuotedName(aside));
}

// Moves a damaged journal to the first free ".damaged" name, never over a
// file, and tells what it still says.
Fault SetAside(const QString& imagePath, const Parsed& parsed) {
  const QString journal = JournalPathFor(imagePath);
  const QByteArray from = QFile::encodeName(journal);
  QString aside;
  for (int n = 1; n <= kMostSetAside && aside.isEmpty(); ++n) {
    const QString to = SetAsidePath(imagePath, n);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                    RENAME_NOREPLACE) == 0) {
      aside = to;
    } else if (errno != EEXIST) {
      return Fail(QStringLiteral("%1 is damaged, and could not be set aside: %2. Nothing is written to %3 "
                                 "until it is moved away; check the image first (or put its backup back).")
                      .arg(QuotedName(journal), SystemReason(errno), QuotedName(imagePath)));
    }
  }
  if (aside.isEmpty()) {
    return Fail(QStringLiteral("%1 is damaged, and every name to set it aside is taken. Nothing is written "
                               "to %2 until it is moved away.")
                    .arg(QuotedName(journal), QuotedName(imagePath)));
  }
  (void)SyncFolder(imagePath);
  const QString offsets = OffsetsNamed(parsed.journal);
  const QString told = offsets.isEmpty()
                           ? QStringLiteral("No offset in it could be read.")
                           : QStringLiteral(
                                 "It names changes at file offsets %1; those bytes of the image "
                                 "may be old or new.")
                                 .arg(offsets);
  return Fail(
      QStringLiteral("%1 is damaged, so it cannot tell whether a change to %2 was left half made. It "
                     "was set aside as %3. %4 Nothing is written to the image until %3 is moved away; "
                     "check the image first (or put its backup back).")
          .arg(QuotedName(journal), QuotedName(imagePath), QuotedName(aside), told));
}

// A journal cut short was never whole on the disk, and the image is written
// only after it is: unless the image changed after it, it was never
// touched. Changed after it, the journal may have been cut since.
bool ImageOlderThan(const struct stat& image, const timespec& written) {
  const timespec& changed = image.st_ctim;
  return changed.tv_sec < written.tv_sec ||
         (changed.tv_sec == written.tv_sec && changed.tv_nsec < written.tv_nsec);
}

Result<JournalRecovery> UseJournal(const QString& imagePath, const FileDescriptor& image);

}  // namespace

QString JournalPathFor(const QString& imagePath) {
  return PathBeside(ResolvedPath(imagePath), QStringLiteral("-journal"));
}

bool JournalExists(const QString& imagePath) { return Exists(JournalPathFor(imagePath)); }

bool JournalLeftBeside(const QString& imagePath) {
  return JournalExists(imagePath) || !SetAsideJournal(imagePath).isEmpty();
}

Status WriteJournal(const QString& imagePath, const FileDescriptor& image, std::span<const JournalRun> runs,
                    int fields) {
  struct stat st {};
  if (const int error = image.status(st); error != 0)
    return Fail(CannotText(FileAction::Read, imagePath, error));
  const QString path = JournalPathFor(imagePath);
  const QByteArray name = QFile::encodeName(path);
  // Never over another journal: that one still holds a change to undo.
  const FileDescriptor journal(
      ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600));
  if (!journal.isOpen()) {
    const int error = errno;
    if (error == EEXIST) {
      return Fail(QStringLiteral("%1 lies beside %2 and was not made by this change; nothing was written. "
                                 "Open the image again to deal with it.")
                      .arg(QuotedName(path), QuotedName(imagePath)));
    }
    return Fail(CannotText(FileAction::Write, path, error));
  }
  const std::vector<std::uint8_t> bytes =
      Encode(IdentityOf(st), QFile::encodeName(ResolvedPath(imagePath)), runs, fields);
  int error = failJournals != 0 ? failJournals : journal.writeAt(0, bytes);
  if (error == 0) error = journal.sync();
  if (error == 0) error = SyncFolder(imagePath);
  if (error != 0) {
    ::unlink(name.constData());
    if (error == ENOSPC || error == EDQUOT) {
      return Fail(QStringLiteral("There is no room beside %1 for its journal: this write needs %2 bytes free "
                                 "there, and freeing that much is enough.")
                      .arg(QuotedName(imagePath))
                      .arg(bytes.size()));
    }
    return Fail(CannotText(FileAction::Write, path, error));
  }
  WriteStepDone();
  return Status::Success();
}

Status RemoveJournal(const QString& imagePath) {
  const QString path = JournalPathFor(imagePath);
  if (::unlink(QFile::encodeName(path).constData()) != 0)
    return Fail(CannotText(FileAction::Write, path, errno));
  WriteStepDone();
  return Status::Success();
}

Result<JournalRecovery> RecoverJournal(const QString& imagePath, const FileDescriptor& image) {
  Result<JournalRecovery> recovered = UseJournal(imagePath, image);
  if (!recovered.ok()) return recovered;
  // What the user set aside holds them back until they decide.
  if (const QString aside = SetAsideJournal(imagePath); !aside.isEmpty()) {
    const QString undone = recovered->text.isEmpty() ? QString() : recovered->text + QStringLiteral(" ");
    return Fail(undone + StillAside(imagePath, aside));
  }
  return recovered;
}

namespace {

// The journal open as `file` (`st` its status), parsed; only its start
// when it is larger than any journal, so a large file of the user's is
// never read whole.
Result<Parsed> ReadParsed(const FileDescriptor& file, const struct stat& st, const QString& path) {
  const bool tooLarge = st.st_size > kLargestJournal;
  std::vector<std::uint8_t> bytes(std::size_t(tooLarge ? qint64(kMagicSize) : qint64(st.st_size)));
  if (const int error = file.readAt(0, bytes); error != 0 && error != kFileEnded)
    return Fail(CannotText(FileAction::Read, path, error));
  if (tooLarge) return Parsed{StartsLikeAJournal(bytes) ? Shape::Damaged : Shape::NotOurs, {}};
  return Parse(bytes);
}

// Once the image holds what the journal's outcome says, on the disk: the
// journal goes, and its folder is flushed, so it is not met again.
Status Resolved(const QString& imagePath, const FileDescriptor& image) {
  if (const int error = image.syncData(); error != 0)
    return Fail(CannotText(FileAction::Flush, imagePath, error));
  if (Status removed = RemoveJournal(imagePath); !removed.ok()) return removed;
  if (const int error = SyncFolder(imagePath); error != 0)
    return Fail(CannotText(FileAction::Flush, JournalPathFor(imagePath), error));
  return Status::Success();
}

// Puts the journal's old bytes back where the image (`now`) holds others,
// then removes the journal.
Result<JournalRecovery> PutBack(const QString& imagePath, const FileDescriptor& image, const Journal& journal,
                                const std::vector<std::vector<std::uint8_t>>& now) {
  for (std::size_t r = 0; r < journal.runs.size(); ++r) {
    const JournalRun& run = journal.runs[r];
    if (now[r] == run.before) continue;
    if (const int error = image.writeAt(run.at, run.before); error != 0)
      return Fail(CannotText(FileAction::Write, imagePath, error));
  }
  if (Status resolved = Resolved(imagePath, image); !resolved.ok()) return Fail(resolved.message());
  return JournalRecovery{JournalOutcome::Undone, QStringLiteral("An interrupted change to %1 was undone: %2.")
                                                     .arg(QuotedName(imagePath), ChangeSize(journal))};
}

// Every run of the image (`now`) holds the new bytes: the write was whole,
// and only the journal's removal did not reach the disk (or a kill came
// between the last byte and the removal).
bool WrittenWhole(const Journal& journal, const std::vector<std::vector<std::uint8_t>>& now) {
  for (std::size_t r = 0; r < journal.runs.size(); ++r) {
    if (now[r] != journal.runs[r].after) return false;
  }
  return true;
}

Result<JournalRecovery> UseJournal(const QString& imagePath, const FileDescriptor& image) {
  if (!JournalExists(imagePath)) return JournalRecovery{};
  const QString path = JournalPathFor(imagePath);
  const FileDescriptor file(path, O_RDONLY | O_NOFOLLOW);
  if (!file.isOpen()) {
    if (file.openError() == ENOENT) return JournalRecovery{};
    if (file.openError() == ELOOP) return Fail(LeftAlone(imagePath, QStringLiteral("is a symbolic link")));
    return Fail(CannotText(FileAction::Open, path, file.openError()));
  }
  struct stat journalSt {};
  struct stat imageSt {};
  if (const int error = file.status(journalSt); error != 0)
    return Fail(CannotText(FileAction::Read, path, error));
  if (const int error = image.status(imageSt); error != 0)
    return Fail(CannotText(FileAction::Read, imagePath, error));
  if (const QString why = Untrusted(journalSt, imageSt); !why.isEmpty())
    return Fail(LeftAlone(imagePath, why));
  Result<Parsed> read = ReadParsed(file, journalSt, path);
  if (!read.ok()) return Fail(read.message());
  const Parsed& parsed = *read;
  switch (parsed.shape) {
    case Shape::NotOurs: return Fail(LeftAlone(imagePath, QStringLiteral("is no journal of this suite")));
    case Shape::CutShort:
      if (ImageOlderThan(imageSt, journalSt.st_mtim)) return Discard(imagePath);
      return SetAside(imagePath, parsed);
    case Shape::Damaged: return SetAside(imagePath, parsed);
    case Shape::Whole: break;
  }
  const Journal& journal = parsed.journal;
  std::vector<std::vector<std::uint8_t>> now;
  if (!IdentityOf(imageSt).sameFile(journal.identity) || !OnlyThisChange(image, journal, now))
    return Fail(
        LeftAlone(imagePath, QStringLiteral("was made for another file, or the image changed since")));
  if (WrittenWhole(journal, now)) {
    if (Status resolved = Resolved(imagePath, image); !resolved.ok()) return Fail(resolved.message());
    return JournalRecovery{JournalOutcome::Completed, {}};
  }
  return PutBack(imagePath, image, journal, now);
}

}  // namespace

Status NoJournal(const QString& imagePath) {
  if (!JournalExists(imagePath)) return Status::Success();
  // A file of the user's at that name (notes, say) tells nothing of the image.
  const FileDescriptor file(JournalPathFor(imagePath), O_RDONLY | O_NOFOLLOW);
  struct stat st {};
  if (file.isOpen() && file.status(st) == 0 && S_ISREG(st.st_mode)) {
    std::vector<std::uint8_t> start(std::size_t(std::min<qint64>(st.st_size, kMagicSize)));
    if (file.readAt(0, start) == 0 && !StartsLikeAJournal(start)) return Status::Success();
  }
  return Fail(QStringLiteral("%1 has a journal beside it (%2): a change to it was interrupted. Nothing was "
                             "read; 'varnel-tool recover' or opening it in an editor undoes the change.")
                  .arg(QuotedName(imagePath), QuotedName(JournalPathFor(imagePath))));
}

void WriteStepDone() {
  if (killAfter > 0 && --killAfter == 0) ::raise(SIGKILL);
}

void KillAfterWriteStepForTesting(int n) { killAfter = n; }

void FailJournalWritesForTesting(int error) { failJournals = error; }

}  // namespace varnel
