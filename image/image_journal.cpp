// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "image_journal.h"

#include "quoted_name.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel {
namespace {

// Layout, little-endian: magic, device, inode, size, fields, run count;
// per run its file offset, length, old bytes, new bytes; then a 64-bit
// FNV-1a of everything before it. A journal must end exactly there.
constexpr char kMagic[8] = {'V', 'A', 'R', 'N', 'E', 'L', 'J', '1'};
// Larger than any journal of an image this suite opens.
constexpr qint64 kLargestJournal = qint64(1) << 28;

int killAfter = 0;  // the test seam: 0 off

std::uint64_t Fnv1a(std::span<const std::uint8_t> bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (const std::uint8_t b : bytes) hash = (hash ^ b) * 0x100000001b3ULL;
  return hash;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): the value, then how many of its bytes
void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}

struct Identity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  friend bool operator==(const Identity&, const Identity&) = default;
};

Identity IdentityOf(const struct stat& st) {
  return {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::uint64_t(st.st_size)};
}

struct Journal {
  Identity identity;
  int fields = 0;
  std::vector<JournalRun> runs;
};

// Reads the fields of a journal in order; any read past its end fails.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool number(std::uint64_t& value, int n) {
    if (bytes_.size() - at_ < std::size_t(n)) return false;
    value = 0;
    for (int i = 0; i < n; ++i) value |= std::uint64_t(bytes_[at_ + std::size_t(i)]) << (8 * i);
    at_ += std::size_t(n);
    return true;
  }
  bool bytes(std::vector<std::uint8_t>& into, std::size_t n) {
    if (bytes_.size() - at_ < n) return false;
    into.assign(bytes_.begin() + std::ptrdiff_t(at_), bytes_.begin() + std::ptrdiff_t(at_ + n));
    at_ += n;
    return true;
  }
  std::size_t at() const { return at_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

std::vector<std::uint8_t> Encode(const Identity& identity, std::span<const JournalRun> runs, int fields) {
  std::vector<std::uint8_t> out(std::begin(kMagic), std::end(kMagic));
  Put(out, identity.device, 8);
  Put(out, identity.inode, 8);
  Put(out, identity.size, 8);
  Put(out, std::uint64_t(fields), 4);
  Put(out, runs.size(), 4);
  for (const JournalRun& run : runs) {
    Put(out, std::uint64_t(run.at), 8);
    Put(out, run.before.size(), 4);
    out.insert(out.end(), run.before.begin(), run.before.end());
    out.insert(out.end(), run.after.begin(), run.after.end());
  }
  Put(out, Fnv1a(out), 8);
  return out;
}

// The journal in `bytes`, or nullopt when it is cut short or damaged.
std::optional<Journal> Decode(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < sizeof kMagic + 8 || !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin()))
    return std::nullopt;
  const std::span<const std::uint8_t> body = bytes.first(bytes.size() - 8);
  Reader sum(bytes.subspan(body.size()));
  std::uint64_t stored = 0;
  if (!sum.number(stored, 8) || stored != Fnv1a(body)) return std::nullopt;
  Reader in(body);
  std::uint64_t skip = 0;
  std::uint64_t fields = 0;
  std::uint64_t count = 0;
  Journal journal;
  if (!in.number(skip, 8) || !in.number(journal.identity.device, 8) ||
      !in.number(journal.identity.inode, 8) || !in.number(journal.identity.size, 8) ||
      !in.number(fields, 4) || !in.number(count, 4))
    return std::nullopt;
  journal.fields = int(fields);
  for (std::uint64_t r = 0; r < count; ++r) {
    JournalRun run;
    std::uint64_t at = 0;
    std::uint64_t length = 0;
    if (!in.number(at, 8) || !in.number(length, 4) || at > journal.identity.size ||
        length > journal.identity.size - at || !in.bytes(run.before, length) || !in.bytes(run.after, length))
      return std::nullopt;
    run.at = qint64(at);
    journal.runs.push_back(std::move(run));
  }
  if (in.at() != body.size()) return std::nullopt;
  return journal;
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

// Flushes the entries (a name made or removed) of the journal's folder to the disk.
int SyncFolder(const QString& imagePath) {
  const FileDescriptor folder(QFileInfo(JournalPathFor(imagePath)).absolutePath(), O_RDONLY | O_DIRECTORY);
  return folder.isOpen() ? folder.sync() : folder.openError();
}

Result<std::vector<std::uint8_t>> ReadJournal(const QString& journalPath, bool& regular) {
  const FileDescriptor file(journalPath, O_RDONLY | O_NOFOLLOW);
  if (!file.isOpen()) return Fail(CannotText(FileAction::Open, journalPath, file.openError()));
  struct stat st {};
  if (const int error = file.status(st); error != 0)
    return Fail(CannotText(FileAction::Read, journalPath, error));
  regular = S_ISREG(st.st_mode);
  if (!regular || st.st_size > kLargestJournal) return std::vector<std::uint8_t>();
  std::vector<std::uint8_t> bytes(std::size_t(st.st_size));
  if (const int error = file.readAt(0, bytes); error != 0 && error != kFileEnded)
    return Fail(CannotText(FileAction::Read, journalPath, error));
  return bytes;
}

QString LeftAlone(const QString& imagePath, const QString& why) {
  return QStringLiteral(
             "%1 was left alone: %2. %3 was not changed; move the journal away if it is not needed.")
      .arg(QuotedName(JournalPathFor(imagePath)), why, QuotedName(imagePath));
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

Result<JournalRecovery> Discard(const QString& imagePath) {
  const QByteArray name = QFile::encodeName(JournalPathFor(imagePath));
  if (::unlink(name.constData()) != 0 && errno != ENOENT)
    return Fail(CannotText(FileAction::Write, JournalPathFor(imagePath), errno));
  (void)SyncFolder(imagePath);
  return JournalRecovery{JournalOutcome::Discarded, 0, {}};
}

}  // namespace

QString JournalPathFor(const QString& imagePath) {
  return ResolvedPath(imagePath) + QStringLiteral("-journal");
}

bool JournalExists(const QString& imagePath) {
  struct stat seen {};
  return ::lstat(QFile::encodeName(JournalPathFor(imagePath)).constData(), &seen) == 0;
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
  const std::vector<std::uint8_t> bytes = Encode(IdentityOf(st), runs, fields);
  int error = journal.writeAt(0, bytes);
  if (error == 0) error = journal.sync();
  if (error == 0) error = SyncFolder(imagePath);
  if (error != 0) {
    ::unlink(name.constData());
    return Fail(CannotText(FileAction::Write, path, error));
  }
  WriteStepDone();
  return Status::Success();
}

Status RemoveJournal(const QString& imagePath) {
  const QString path = JournalPathFor(imagePath);
  if (::unlink(QFile::encodeName(path).constData()) != 0)
    return Fail(CannotText(FileAction::Write, path, errno));
  if (const int error = SyncFolder(imagePath); error != 0)
    return Fail(CannotText(FileAction::Flush, path, error));
  WriteStepDone();
  return Status::Success();
}

Result<JournalRecovery> RecoverJournal(const QString& imagePath, const FileDescriptor& image) {
  if (!JournalExists(imagePath)) return JournalRecovery{};
  const QString path = JournalPathFor(imagePath);
  bool regular = false;
  Result<std::vector<std::uint8_t>> bytes = ReadJournal(path, regular);
  if (!bytes.ok()) return Fail(bytes.message());
  if (!regular) {
    return JournalRecovery{JournalOutcome::OtherFile, 0,
                           LeftAlone(imagePath, QStringLiteral("it is not a regular file"))};
  }
  const std::optional<Journal> journal = Decode(*bytes);
  // Cut short or damaged: it was never complete on the disk, and the image
  // is written only after it is.
  if (!journal) return Discard(imagePath);
  struct stat st {};
  if (const int error = image.status(st); error != 0)
    return Fail(CannotText(FileAction::Read, imagePath, error));
  std::vector<std::vector<std::uint8_t>> now;
  if (IdentityOf(st) != journal->identity || !OnlyThisChange(image, *journal, now)) {
    return JournalRecovery{JournalOutcome::OtherFile, 0,
                           LeftAlone(imagePath, QStringLiteral("it was made for another file, or the image "
                                                               "changed since"))};
  }
  for (std::size_t r = 0; r < journal->runs.size(); ++r) {
    const JournalRun& run = journal->runs[r];
    if (now[r] == run.before) continue;
    if (const int error = image.writeAt(run.at, run.before); error != 0)
      return Fail(CannotText(FileAction::Write, imagePath, error));
  }
  if (const int error = image.sync(); error != 0)
    return Fail(CannotText(FileAction::Flush, imagePath, error));
  if (Status removed = RemoveJournal(imagePath); !removed.ok()) return Fail(removed.message());
  const int fields = journal->fields;
  return JournalRecovery{JournalOutcome::Undone, fields,
                         QStringLiteral("An interrupted change to %1 was undone: %2 %3.")
                             .arg(QuotedName(imagePath))
                             .arg(fields)
                             .arg(fields == 1 ? "field" : "fields")};
}

Status NoJournal(const QString& imagePath) {
  if (!JournalExists(imagePath)) return Status::Success();
  return Fail(QStringLiteral("%1 has a journal beside it (%2): a change to it was interrupted. Nothing was "
                             "read; 'varnel-tool recover' or opening it in an editor undoes the change.")
                  .arg(QuotedName(imagePath), QuotedName(JournalPathFor(imagePath))));
}

void WriteStepDone() {
  if (killAfter > 0 && --killAfter == 0) ::raise(SIGKILL);
}

void KillAfterWriteStepForTesting(int n) { killAfter = n; }

}  // namespace varnel
