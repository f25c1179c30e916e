// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The guarded write path: only what changed, outside changes asked about,
// all or nothing, one layout per open, a backup before the first write,
// and the checks at every way of opening.
#include "dialogs.h"
#include "guard_dialogs.h"
#include "image_backup.h"
#include "image_guard.h"
#include "image_helpers.h"
#include "image_opening.h"
#include "rom_header.h"
#include "scripted_dialogs.h"
#include "scripted_questions.h"
#include "synthetic_image.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace varnel;
using namespace varnel::testing;

namespace {

// The end offset given to every write and check below; every field offset these tests touch
// (0xC4900 up to 0xC6000, and 0xC561E) lies below it.
constexpr RomOffset kEnd(0xC8000);
// kByte keeps the FieldSpec defaults and so covers one byte, while kWord sets Word width and
// covers two, as the little-endian word read back at 0xC561E shows; the captions lose their
// trailing "=" in question texts, as "Gato, W:" shows.
const FieldSpec kByte{.id = "b", .caption = "B="};
const FieldSpec kWord{.id = "w", .caption = "W=", .width = FieldWidth::Word, .limit = kWordLimit};

// A change of the byte at `at` from what the image holds to `wanted`.
FieldChange ByteChange(const SyntheticImage& image, qint64 at, std::uint8_t wanted) {
  // The loaded value is read from the image as it is now, so the write sees no outside change
  // unless the test pokes the file afterwards; the last member is the entry name that questions
  // print before the caption.
  return {RomOffset(std::uint32_t(at)), &kByte, image.byteAt(at), wanted, QStringLiteral("Gato")};
}

// Hidden files are listed too, so a leftover temporary backup such as ".game.SMC.bak-…" would make
// a comparison with these lists fail.
QStringList FilesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

// Runs `body` in a child process as the user "nobody", for what root is
// never refused; gives its exit code.
int AsNobody(const std::function<int()>& body) {
  // The child drops to group 65534 before user 65534, because once the user is no longer root it
  // may not change its group; _exit returns body's result without running the parent's exit
  // handlers in the child.
  const pid_t child = ::fork();
  if (child == 0) {
    // Exit code 99 tells the parent that the switch of user failed, kept apart from the codes body
    // returns.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child that ended by a signal rather than by exiting yields 98, so QCOMPARE(code, 0) fails
  // for it as well.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

void OpenToAll(const SyntheticImage& image) {
  // Others get read and execute but not write on the folder: the user "nobody" can enter it and
  // open the image, yet cannot create a backup or temporary file beside it.
  QFile::setPermissions(image.folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadOther | QFile::ExeOther);
}

}  // namespace

// Each slot builds its own SyntheticImage and drives WriteFieldChanges, the backup or the open
// checks through scripted questions or dialogs, then checks the bytes, files and questions that
// result.
class TstImageGuard : public QObject {
  Q_OBJECT
 private slots:
  // Both bytes are set to 0, and the returned vector holds each change's value as the file now
  // holds it, in the order given; no question is asked because nothing changed the file between
  // load and write.
  void writesOnlyTheChangedFields() {
    SyntheticImage image;
    const qint64 at = 0xC4900;
    const std::vector<FieldChange> changes = {ByteChange(image, at, 0), ByteChange(image, at + 9, 0)};
    ScriptedQuestions questions;
    const Result<std::vector<std::uint16_t>> written =
        WriteFieldChanges(image.opened(), kEnd, changes, questions);
    QVERIFY(written.ok());
    QCOMPARE(image.changedOffsets(), (QList<qint64>{at, at + 9}));
    QCOMPARE(*written, (std::vector<std::uint16_t>{0, 0}));
    QVERIFY(questions.asked.isEmpty());
  }

  void outsideChangeOfTheSameFieldAsks_data() {
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("Overwrite") << true;
    QTest::newRow("Keep File's Value") << false;
  }
  // The poke of E8 03, 1000 little-endian, stands for another program's edit after the load; the
  // question must name the image path and both values, and the answer decides both the file's word
  // and the value returned.
  void outsideChangeOfTheSameFieldAsks() {
    QFETCH(bool, overwrite);
    SyntheticImage image;
    const qint64 at = 0xC561E;
    const FieldChange change{RomOffset(at), &kWord, std::uint16_t(ReadWord(image, at)), 4660, "Gato"};
    image.poke(at, QByteArray("\xE8\x03", 2));  // 1000, by a hex editor
    image.rebase();
    ScriptedQuestions questions;
    questions.overwriteAnswers = {overwrite};
    const Result<std::vector<std::uint16_t>> written =
        WriteFieldChanges(image.opened(), kEnd, std::span(&change, 1), questions);
    QVERIFY(written.ok());
    QCOMPARE(questions.asked.size(), 1);
    QVERIFY2(questions.asked[0].contains(image.path()), qPrintable(questions.asked[0]));
    QVERIFY2(questions.asked[0].contains(QStringLiteral("Gato, W: the file now holds 1000; you typed 4660")),
             qPrintable(questions.asked[0]));
    QCOMPARE(ReadWord(image, at), overwrite ? 4660 : 1000);
    QCOMPARE(*written, (std::vector<std::uint16_t>{std::uint16_t(overwrite ? 4660 : 1000)}));
  }

  // DialogGuardQuestions turns the same question into a dialog titled with the name given, with
  // the two buttons in the order Overwrite, then Keep File's Value; choosing Keep leaves the
  // outside value 1000 in the file.
  void theEditorsAskWithTwoButtons() {
    SyntheticImage image;
    const qint64 at = 0xC561E;
    const FieldChange change{RomOffset(at), &kWord, std::uint16_t(ReadWord(image, at)), 4660, "Gato"};
    image.poke(at, QByteArray("\xE8\x03", 2));
    ScriptedDialogs dialogs;
    dialogs.questionAnswers = {QStringLiteral("Keep File's Value")};
    DialogGuardQuestions questions(QStringLiteral("Varnel"));
    QVERIFY(WriteFieldChanges(image.opened(), kEnd, std::span(&change, 1), questions).ok());
    QCOMPARE(dialogs.count(QStringLiteral("question")), 1);
    QCOMPARE(dialogs.shown[0].title, QStringLiteral("Varnel"));
    QCOMPARE(dialogs.shown[0].extra, QStringLiteral("Overwrite|Keep File's Value"));
    QCOMPARE(ReadWord(image, at), 1000);
  }

  // The offsets lie too far apart to merge, so the write takes two runs and the injected ENOSPC
  // hits the second; the injection is cleared before the checks, so a failed check cannot leave it
  // armed for later slots.
  void aFailedWriteLeavesTheFileAsItWas() {
    SyntheticImage image;
    // Two runs far apart: the second one fails.
    const std::vector<FieldChange> changes = {ByteChange(image, 0xC4900, 0), ByteChange(image, 0xC6000, 0)};
    ScriptedQuestions questions;
    FailNthImageWriteForTesting(2, ENOSPC);
    const Result<std::vector<std::uint16_t>> written =
        WriteFieldChanges(image.opened(), kEnd, changes, questions);
    FailNthImageWriteForTesting(0, 0);
    QVERIFY(!written.ok());
    // The message carries the system's text for the error and states that nothing was written;
    // contents equal to the original prove the first run did not stay in the file.
    QVERIFY2(written.message().contains(QStringLiteral("No space left on device")),
             qPrintable(written.message()));
    QVERIFY2(written.message().contains(QStringLiteral("Nothing of this change was written")),
             qPrintable(written.message()));
    QCOMPARE(image.contents(), image.original());
  }

  // The OpenImage is taken while the file has a copier header; the file is then replaced by a
  // headerless copy, and setPermissions gives the owner read and write on it.
  void aFileThatChangedItsLayoutIsNotWritten() {
    SyntheticImage image;
    OpenImage& opened = image.opened();  // with a copier header
    const std::unique_ptr<SyntheticImage> headerless = HeaderlessCopy(image);
    QVERIFY(QFile::remove(image.path()));
    QVERIFY(QFile::copy(headerless->path(), image.path()));
    QFile::setPermissions(image.path(), QFile::ReadOwner | QFile::WriteOwner);
    const FieldChange change = ByteChange(*headerless, 0xC4900 - 0x200, 0);
    // The offset is the one the image was opened with, while the loaded byte comes from the
    // headerless copy 0x200 lower, so the byte at the old place still matches and only the layout
    // tells the file apart; the write is refused and the file is left as copied.
    const FieldChange asOpened{RomOffset(0xC4900), &kByte, change.loaded, 0, "Gato"};
    ScriptedQuestions questions;
    const Result<std::vector<std::uint16_t>> written =
        WriteFieldChanges(opened, kEnd, std::span(&asOpened, 1), questions);
    QVERIFY(!written.ok());
    QVERIFY2(written.message().contains(QStringLiteral("changed since it was opened")),
             qPrintable(written.message()));
    QCOMPARE(image.contents(), headerless->original());
  }

  // The backup must hold the bytes from before the first write, and the folder may hold nothing
  // else; the second write, made after the file changed, must leave it as it was.
  void theFirstWriteKeepsABackup() {
    SyntheticImage image;
    const QByteArray before = image.contents();
    ScriptedQuestions questions;
    const FieldChange first = ByteChange(image, 0xC4900, 0);
    QVERIFY(WriteFieldChanges(image.opened(), kEnd, std::span(&first, 1), questions).ok());
    QFile backup(BackupPathFor(image.path()));
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(backup.readAll(), before);
    backup.close();
    // Only the image and its backup: no temporary copy is left behind.
    QCOMPARE(FilesIn(image.folder()), (QStringList{"game.SMC", "game.SMC.bak"}));
    // Later writes leave the backup as it is.
    const FieldChange second = ByteChange(image, 0xC4901, 0);
    QVERIFY(WriteFieldChanges(image.opened(), kEnd, std::span(&second, 1), questions).ok());
    QVERIFY(backup.open(QIODevice::ReadOnly));
    QCOMPARE(backup.readAll(), before);
    QVERIFY(questions.asked.isEmpty());
  }

  // The existing 15-byte file differs in size from the image, so the write asks whether to go on
  // without a backup; answering yes lets the write succeed in one question while the old file
  // stays untouched.
  void anOlderBackupIsNeverOverwritten() {
    SyntheticImage image;
    QFile older(BackupPathFor(image.path()));
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write("the oldest copy");
    older.close();
    ScriptedQuestions questions;
    // Of another size than the image, it is no copy of it: the write asks.
    questions.continueWithoutBackupAnswer = true;
    const FieldChange change = ByteChange(image, 0xC4900, 0);
    QVERIFY(WriteFieldChanges(image.opened(), kEnd, std::span(&change, 1), questions).ok());
    QCOMPARE(questions.asked.size(), 1);
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), QByteArray("the oldest copy"));
  }

  // Wanting the byte the file already holds writes nothing, so no backup file is made either.
  void nothingToWriteMakesNoBackup() {
    SyntheticImage image;
    ScriptedQuestions questions;
    const FieldChange same = ByteChange(image, 0xC4900, image.byteAt(0xC4900));
    QVERIFY(WriteFieldChanges(image.opened(), kEnd, std::span(&same, 1), questions).ok());
    QCOMPARE(FilesIn(image.folder()), QStringList{"game.SMC"});
  }

  // Root may write into any folder; the user "nobody" may not.
  void aFolderWithoutRoomForABackupAsksOnce_data() {
    QTest::addColumn<bool>("goOn");
    QTest::newRow("Continue Without Backup") << true;
    QTest::newRow("Quit") << false;
  }
  // In the child, failed checks are reported as exit codes 1 to 3, since QCOMPARE cannot report
  // from another process; the folder stays closed to the child while the image is open to read and
  // write by others.
  void aFolderWithoutRoomForABackupAsksOnce() {
    QFETCH(bool, goOn);
    if (::geteuid() != 0) QSKIP("needs root, to act as another user");
    SyntheticImage image;
    OpenToAll(image);  // nobody may enter the folder but not write in it
    QFile::setPermissions(image.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
    const int code = AsNobody([&] {
      ScriptedQuestions questions;
      questions.continueWithoutBackupAnswer = goOn;
      const FieldChange first = ByteChange(image, 0xC4900, 0);
      const FieldChange second = ByteChange(image, 0xC4901, 0);
      const bool firstOk = WriteFieldChanges(image.opened(), kEnd, std::span(&first, 1), questions).ok();
      const bool secondOk = WriteFieldChanges(image.opened(), kEnd, std::span(&second, 1), questions).ok();
      if (firstOk != goOn) return 1;
      // With "continue" chosen the second write must succeed without a second question: the answer
      // holds for this open image.
      if (goOn && (!secondOk || questions.asked.size() != 1)) return 2;  // asked once only
      if (!questions.asked.value(0).contains(QStringLiteral("No backup of"))) return 3;
      return 0;
    });
    QCOMPARE(code, 0);
    // Back in the parent, the folder must hold the image alone, with no partial backup, and the
    // two bytes are changed only when the child chose to go on.
    QCOMPARE(FilesIn(image.folder()), QStringList{"game.SMC"});  // no half backup either
    QCOMPARE(image.changedOffsets(), goOn ? (QList<qint64>{0xC4900, 0xC4901}) : QList<qint64>{});
  }

  // The mode bits say writable, but this user cannot open it for writing.
  void theOpenCheckOpensForReal() {
    if (::geteuid() != 0) QSKIP("needs root, to act as another user");
    SyntheticImage image;
    OpenToAll(image);
    QFile::setPermissions(image.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::WriteOther);
    const int code = AsNobody([&] {
      const Status checked = CheckRomImage(image.path(), kEnd);
      if (checked.ok()) return 1;
      return checked.message().contains(QStringLiteral("Permission denied")) ? 0 : 2;
    });
    QCOMPARE(code, 0);
  }

  void openingWarnsAboutAnotherRelease_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<int>("destination");
    QTest::addColumn<QString>("finding");
    const QByteArray ours("CHRONO TRIGGER       ", 21);
    QTest::newRow("another title") << kSyntheticImageSize << QByteArray("SECRET OF MANA       ", 21) << 1
                                   << "internal title 'SECRET OF MANA'";
    QTest::newRow("Japanese release") << kSyntheticImageSize << ours << 0 << "destination Japan";
    QTest::newRow("size of neither kind")
        << qint64(0x400100) << ours << 1
        << "size 0x400100 is not a whole image with or without a 512-byte copier header";
  }
  // The internal header lies at 0xFFC0, or 0x200 further on with a copier header; the 21-byte
  // title goes at its start and the destination byte 0x19 past it.
  void openingWarnsAboutAnotherRelease() {
    QFETCH(qint64, size);
    QFETCH(QByteArray, title);
    QFETCH(int, destination);
    QFETCH(QString, finding);
    SyntheticImage image(size);
    const qint64 header = HeaderKindForSize(size) == HeaderKind::Copier ? 0x101C0 : 0xFFC0;
    image.poke(header, title);
    image.poke(header + 0x19, QByteArray(1, char(destination)));
    image.rebase();
    // Each answer gets one question showing the finding and the buttons Open Anyway and Cancel;
    // only Open Anyway returns an image, while Cancel and the empty answer do not, and no byte of
    // the image changes.
    for (const QString& answer : {QStringLiteral("Open Anyway"), QStringLiteral("Cancel"), QString()}) {
      ScriptedDialogs dialogs;
      dialogs.questionAnswers = {answer};
      const bool opened = CheckAndReportImage(image.path(), kEnd, QStringLiteral("Open")).has_value();
      QCOMPARE(opened, answer == QLatin1String("Open Anyway"));
      QCOMPARE(dialogs.count(QStringLiteral("question")), 1);
      QVERIFY2(dialogs.shown[0].text.contains(finding), qPrintable(dialogs.shown[0].text));
      QCOMPARE(dialogs.shown[0].extra, QStringLiteral("Open Anyway|Cancel"));
    }
    QCOMPARE(image.changedOffsets(), QList<qint64>{});
  }

  void theNorthAmericanReleaseOpensWithoutAQuestion_data() {
    QTest::addColumn<qint64>("size");
    QTest::newRow("copier header") << kSyntheticImageSize;
    QTest::newRow("headerless") << kHeaderlessImageSize;
  }
  // A North American image of either size opens without a dialog, and the header kind reported
  // matches the one its size implies.
  void theNorthAmericanReleaseOpensWithoutAQuestion() {
    QFETCH(qint64, size);
    SyntheticImage image(size);
    ScriptedDialogs dialogs;
    const std::optional<ImageFile> opened = CheckAndReportImage(image.path(), kEnd, QStringLiteral("Open"));
    QVERIFY(opened);
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE(opened->header, HeaderKindForSize(size));
  }

  // What lies at the backup's name but is no copy of the image is left as
  // it is, and the editors ask Continue Without Backup / Quit.
  void whatIsNoBackupAsks_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("what");
    QTest::newRow("a folder") << "folder"
                              << "a folder";
    QTest::newRow("a FIFO") << "fifo"
                            << "not a regular file";
    QTest::newRow("a dangling symbolic link") << "dangling"
                                              << "a symbolic link";
    QTest::newRow("a symbolic link to a whole copy") << "link"
                                                     << "a symbolic link";
    // 4194816 is 0x400200: a 4 MiB image plus the 512-byte copier header.
    QTest::newRow("a file of another size") << "short"
                                            << "15 bytes long, and the image 4194816";
  }
  // Each kind is put at the backup's path and lstat is taken on the path itself, so a link is
  // examined and not its target; the same inode and size afterwards show the object was neither
  // replaced nor written.
  void whatIsNoBackupAsks() {
    QFETCH(QString, kind);
    QFETCH(QString, what);
    SyntheticImage image;
    const QString backup = BackupPathFor(image.path());
    const QByteArray name = QFile::encodeName(backup);
    if (kind == QLatin1String("folder")) QVERIFY(QDir().mkdir(backup));
    if (kind == QLatin1String("fifo")) QCOMPARE(::mkfifo(name.constData(), 0600), 0);
    if (kind == QLatin1String("dangling"))
      QVERIFY(QFile::link(image.folder() + QStringLiteral("/gone"), backup));
    if (kind == QLatin1String("link")) {
      QVERIFY(QFile::copy(image.path(), image.folder() + QStringLiteral("/copy")));
      QVERIFY(QFile::link(image.folder() + QStringLiteral("/copy"), backup));
    }
    if (kind == QLatin1String("short")) {
      QFile file(backup);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("the oldest copy");
    }
    struct stat before {};
    QCOMPARE(::lstat(name.constData(), &before), 0);
    ScriptedDialogs dialogs;
    // Enter takes the default button, which must be Quit: the write fails, a quit with code 1 is
    // requested, and the image keeps its original bytes.
    dialogs.questionAnswers = {ScriptedDialogs::kEnter};
    DialogGuardQuestions questions(QStringLiteral("Varnel"));
    const FieldChange change = ByteChange(image, 0xC4900, 0);
    const auto written = WriteFieldChanges(image.opened(), kEnd, std::span(&change, 1), questions);
    QVERIFY(!written.ok());
    QCOMPARE(dialogs.count(QStringLiteral("question")), 1);
    QCOMPARE(dialogs.shown[0].extra, QStringLiteral("Continue Without Backup|Quit"));
    QCOMPARE(dialogs.shown[0].defaultButton, QStringLiteral("Quit"));
    QVERIFY2(dialogs.shown[0].text.contains(QStringLiteral("\"%1\" is %2,").arg(backup, what)),
             qPrintable(dialogs.shown[0].text));
    QVERIFY(QuitRequested());
    QCOMPARE(dialogs.quitCode, 1);
    QCOMPARE(image.contents(), image.original());
    struct stat after {};
    QCOMPARE(::lstat(name.constData(), &after), 0);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_size, before.st_size);
  }

  // A temporary copy a killed run left is removed at the next backup; one
  // another run is still writing (locked) stays.
  void aStaleTemporaryBackupIsRemoved() {
    SyntheticImage image;
    const QString stale = image.folder() + QStringLiteral("/.game.SMC.bak-Ab12Cd");
    const QString busy = image.folder() + QStringLiteral("/.game.SMC.bak-Zz99Yy");
    for (const QString& path : {stale, busy}) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(QByteArray(65536, 'x'));
    }
    const FileDescriptor holder(busy, O_RDWR);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    // An OFD lock belongs to this descriptor, so it conflicts even with a lock BackUpImage tries
    // from this same process, which a classic POSIX record lock would not; holder keeps the lock
    // until the slot returns.
    QCOMPARE(::fcntl(holder.native(), F_OFD_SETLK, &lock), 0);
    // The new backup must hold the image's original bytes while the locked temporary file stays.
    QVERIFY(BackUpImage(image.path()).ok());
    QVERIFY(!QFile::exists(stale));
    QVERIFY(QFile::exists(busy));
    QFile copy(BackupPathFor(image.path()));
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), image.original());
  }

  // Enter on each question takes the answer that writes nothing.
  void enterOnEachQuestionWritesNothing() {
    SyntheticImage image;
    // Another release: Enter is Cancel.
    SyntheticImage other;
    // No rebase follows here: the title is poked only to make the open check ask, and this image
    // is never written.
    other.poke(0x101C0, QByteArray("SECRET OF MANA       ", 21));
    {
      ScriptedDialogs dialogs;
      dialogs.questionAnswers = {ScriptedDialogs::kEnter};
      QVERIFY(!CheckAndReportImage(other.path(), kEnd, QStringLiteral("Open")));
      QCOMPARE(dialogs.shown.value(0).defaultButton, QStringLiteral("Cancel"));
    }
    // An outside change: Enter is Keep File's Value.
    const qint64 at = 0xC561E;
    const FieldChange change{RomOffset(at), &kWord, std::uint16_t(ReadWord(image, at)), 4660, "Gato"};
    image.poke(at, QByteArray("\xE8\x03", 2));
    image.rebase();
    {
      ScriptedDialogs dialogs;
      dialogs.questionAnswers = {ScriptedDialogs::kEnter};
      DialogGuardQuestions questions(QStringLiteral("Varnel"));
      QVERIFY(WriteFieldChanges(image.opened(), kEnd, std::span(&change, 1), questions).ok());
      QCOMPARE(dialogs.shown.value(0).defaultButton, QStringLiteral("Keep File's Value"));
      // After the rebase, the original already holds the outside value 1000, so equal contents
      // show Keep File's Value was taken and the file was left alone.
      QCOMPARE(image.contents(), image.original());
    }
    // Continue Without Backup / Quit: whatIsNoBackupAsks shows Enter is Quit;
    // and a failure after Quit is not reported again.
    {
      ScriptedDialogs dialogs;
      dialogs.questionAnswers = {ScriptedDialogs::kEnter};
      QVERIFY(QDir().mkdir(BackupPathFor(image.path())));
      const FieldChange byte = ByteChange(image, 0xC4900, 0);
      DialogGuardQuestions questions(QStringLiteral("Varnel"));
      // RunGuarded returns false for the write that ended in Quit, and no failure dialog may
      // follow the question that already asked.
      QVERIFY(!RunGuarded(QStringLiteral("Varnel"), [&] {
        return Status::From(WriteFieldChanges(image.opened(), kEnd, std::span(&byte, 1), questions));
      }));
      QCOMPARE(dialogs.count(QStringLiteral("failure")), 0);
      QCOMPARE(dialogs.quitCode, 1);
      QCOMPARE(image.contents(), image.original());
    }
  }
};

// The private slots run in declaration order under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TstImageGuard)
#include "tst_image_guard.moc"
