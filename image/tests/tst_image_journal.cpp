// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The rollback journal under every write: a write killed anywhere leaves
// the old image or the new one; a journal cut short, damaged or made for
// another file never changes an image; the lock keeps writers apart.
#include "image_backup.h"
#include "image_journal.h"
#include "image_lock.h"
#include "image_open.h"
#include "kill_points.h"
#include "rom_header.h"
#include "rom_image.h"
#include "synthetic_image.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace varnel;
using namespace varnel::testing;

namespace {

constexpr RomOffset kEnd(0xC8000);
// Three runs apart, one of two bytes.
constexpr std::uint32_t kAt[] = {0xC4900, 0xC4A00, 0xC4A01, 0xC5000};

Status WriteThree(const SyntheticImage& image) {
  return WithRomImage(image.file(), kEnd, [&](RomImage& rom) {
    for (const std::uint32_t at : kAt) WriteRomByte(rom, RomOffset(at), std::uint8_t(~image.byteAt(at)));
    rom.setFields(3);
  });
}

QByteArray Changed(const SyntheticImage& image) {
  QByteArray bytes = image.original();
  for (const std::uint32_t at : kAt) bytes[at] = char(~bytes[at]);
  return bytes;
}

// WriteThree cut after its first run: part old, part new.
QByteArray Torn(const SyntheticImage& image) {
  QByteArray bytes = image.original();
  bytes[kAt[0]] = char(~bytes[kAt[0]]);
  return bytes;
}

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

// A journal written now, to a file older than it: what a change cut short
// before the image changed leaves.
void WriteJournalAfterTheImage(const QString& path, const QByteArray& journal) {
  Write(path, journal);
  const timespec later[2] = {{0, UTIME_OMIT}, {::time(nullptr) + 2, 0}};
  QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), later, 0), 0);
}

QString Aside(const SyntheticImage& image, int n = 1) {
  return image.path() +
         (n == 1 ? QStringLiteral("-journal.damaged") : QStringLiteral("-journal.damaged.%1").arg(n));
}

// The journal of WriteThree as it lies on the disk before the image changes.
QByteArray JournalBeforeTheWrite(const SyntheticImage& image) {
  QByteArray journal;
  ForEachKillPoint([&] { return WriteThree(image).ok(); },
                   [&](int n, bool) {
                     if (n == 1) journal = Read(JournalPathFor(image.path()));
                   });
  ResetFile(image.path(), image.original());
  return journal;
}

}  // namespace

class TstImageJournal : public QObject {
  Q_OBJECT
 private slots:
  void aWholeWriteLeavesNoJournal() {
    SyntheticImage image;
    QVERIFY(WriteThree(image).ok());
    QCOMPARE(image.contents(), Changed(image));
    QVERIFY(!QFile::exists(JournalPathFor(image.path())));
  }

  // Killed after each step (journal, each run, the flush, the removal), the
  // next open finds the old image or the new one: undone while a byte is
  // still old, kept once every new byte is in.
  void aWriteKilledAnywhereIsWholeOrUndone() {
    SyntheticImage image;
    int undone = 0;
    const int steps = ForEachKillPoint([&] { return WriteThree(image).ok(); },
                                       [&](int n, bool killed) {
                                         RomImage reopened;
                                         QVERIFY(OpenRomImage(reopened, image.file(), kEnd).ok());
                                         QVERIFY(CloseRomImage(reopened).ok());
                                         const QByteArray now = image.contents();
                                         QVERIFY2(now == image.original() || now == Changed(image),
                                                  qPrintable(QStringLiteral("torn after step %1").arg(n)));
                                         if (killed && now == image.original()) ++undone;
                                         QVERIFY(!QFile::exists(JournalPathFor(image.path())));
                                         ResetFile(image.path(), image.original());
                                       });
    // The journal, three runs, the flush, the journal's removal; the first
    // three leave an old byte.
    QCOMPARE(steps, 6);
    QCOMPARE(undone, 3);
  }

  // Every name of one image finds its one journal: a write killed through
  // a link leaves the journal beside the file itself, a reader by the real
  // name refuses the half-written image, and recovery by either name
  // undoes it.
  void aJournalIsFoundByEveryNameOfTheImage_data() {
    QTest::addColumn<bool>("recoverThroughTheLink");
    QTest::newRow("recovered by the real name") << false;
    QTest::newRow("recovered through the link") << true;
  }
  void aJournalIsFoundByEveryNameOfTheImage() {
    QFETCH(bool, recoverThroughTheLink);
    SyntheticImage image;
    const QString link = image.folder() + QStringLiteral("/link.smc");
    QVERIFY(QFile::link(image.path(), link));
    const Status killed = [&] {
      const pid_t child = ::fork();
      if (child == 0) {
        KillAfterWriteStepForTesting(2);  // the journal, then one run of three
        RomImage rom;
        if (!OpenRomImage(rom, ImageFile::At(link), kEnd).ok()) ::_exit(1);
        for (const std::uint32_t at : kAt) WriteRomByte(rom, RomOffset(at), std::uint8_t(~image.byteAt(at)));
        (void)CloseRomImage(rom);
        ::_exit(0);
      }
      int status = 0;
      ::waitpid(child, &status, 0);
      return WIFSIGNALED(status) ? Status::Success() : Status::Failure(QStringLiteral("not killed"));
    }();
    QVERIFY(killed.ok());
    QCOMPARE(JournalPathFor(link), JournalPathFor(image.path()));
    QVERIFY(QFile::exists(image.path() + QStringLiteral("-journal")));
    QVERIFY(!QFile::exists(link + QStringLiteral("-journal")));
    QCOMPARE_NE(image.contents(), image.original());
    const Result<QByteArray> read = ReadWholeFile(image.path());
    QVERIFY(!read.ok());
    QVERIFY2(read.message().contains(QStringLiteral("has a journal beside it")), qPrintable(read.message()));
    const Result<JournalRecovery> recovered = RecoverImage(recoverThroughTheLink ? link : image.path());
    QVERIFY(recovered.ok());
    QCOMPARE(recovered->outcome, JournalOutcome::Undone);
    QCOMPARE(image.contents(), image.original());
  }

  void recoverySaysWhatItUndid() {
    SyntheticImage image;
    ForEachKillPoint(
        [&] { return WriteThree(image).ok(); },
        [&](int n, bool) {
          if (n != 3) return;
          QCOMPARE_NE(image.contents(), image.original());  // torn: two runs of three
          const Result<JournalRecovery> recovered = RecoverImage(image.path());
          QVERIFY(recovered.ok());
          QCOMPARE(recovered->outcome, JournalOutcome::Undone);
          QCOMPARE(recovered->text,
                   QStringLiteral("An interrupted change to \"%1\" was undone: 3 fields.").arg(image.path()));
          QCOMPARE(image.contents(), image.original());
        });
    const Result<JournalRecovery> again = RecoverImage(image.path());
    QVERIFY(again.ok());
    QCOMPARE(again->outcome, JournalOutcome::None);
  }

  // The journal's removal is not flushed: after a power cut it may come
  // back with every new byte already in the image. That change was whole:
  // it is kept, flushed, the journal removed, and nothing is told. Any old
  // byte left means the change was cut short: it is undone.
  void aJournalLeftAfterAWholeWriteKeepsTheChange_data() {
    QTest::addColumn<QString>("image");
    QTest::addColumn<int>("outcome");
    QTest::newRow("every new byte in: kept") << QStringLiteral("new") << int(JournalOutcome::Completed);
    QTest::newRow("one run in: undone") << QStringLiteral("torn") << int(JournalOutcome::Undone);
    QTest::newRow("no run in: undone") << QStringLiteral("old") << int(JournalOutcome::Undone);
  }
  void aJournalLeftAfterAWholeWriteKeepsTheChange() {
    QFETCH(QString, image);
    QFETCH(int, outcome);
    SyntheticImage rom;
    const QByteArray journal = JournalBeforeTheWrite(rom);
    const QByteArray kept = image == QStringLiteral("new")    ? Changed(rom)
                            : image == QStringLiteral("torn") ? Torn(rom)
                                                              : rom.original();
    ResetFile(rom.path(), kept);
    Write(JournalPathFor(rom.path()), journal);
    const Result<JournalRecovery> recovered = RecoverImage(rom.path());
    QVERIFY2(recovered.ok(), qPrintable(recovered.message()));
    QCOMPARE(int(recovered->outcome), outcome);
    const bool whole = outcome == int(JournalOutcome::Completed);
    QCOMPARE(recovered->text.isEmpty(), whole);
    QCOMPARE(rom.contents(), whole ? Changed(rom) : rom.original());
    QVERIFY(!QFile::exists(JournalPathFor(rom.path())));
    QVERIFY(ReadWholeFile(rom.path()).ok());
  }

  // The image is written only once its journal is whole on the disk, so a
  // journal that is not whole, older than any change of the image, is
  // removed and the image left as it is.
  void aJournalCutAtAnyLengthChangesNothing() {
    SyntheticImage image;
    const QByteArray journal = JournalBeforeTheWrite(image);
    QVERIFY(journal.size() > 60);
    for (qsizetype length = 0; length < journal.size(); ++length) {
      WriteJournalAfterTheImage(JournalPathFor(image.path()), journal.first(length));
      const Result<JournalRecovery> recovered = RecoverImage(image.path());
      QVERIFY2(recovered.ok(), qPrintable(recovered.message()));
      QCOMPARE(recovered->outcome, JournalOutcome::Discarded);
      QCOMPARE(image.changedOffsets(), QList<qint64>{});
      QVERIFY(!QFile::exists(JournalPathFor(image.path())));
    }
  }

  // A journal that cannot tell whether the image is half written is never
  // lost: it is set aside, named with what it still tells, and no write
  // goes ahead until the user moves it away.
  void aDamagedJournalIsSetAsideAndHoldsWritesBack_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("offsetsRead");
    QTest::newRow("an old byte flipped") << QStringLiteral("old byte") << true;
    QTest::newRow("its checksum flipped") << QStringLiteral("checksum") << true;
    QTest::newRow("a byte after its end") << QStringLiteral("longer") << true;
    QTest::newRow("a run past the image's end") << QStringLiteral("run") << false;
    QTest::newRow("cut short, the image changed after it") << QStringLiteral("cut") << true;
  }
  void aDamagedJournalIsSetAsideAndHoldsWritesBack() {
    QFETCH(QString, damage);
    QFETCH(bool, offsetsRead);
    SyntheticImage image;
    QByteArray journal = JournalBeforeTheWrite(image);
    if (damage == QStringLiteral("old byte"))
      journal[journal.size() - 10] = char(journal[journal.size() - 10] ^ 1);
    if (damage == QStringLiteral("checksum"))
      journal[journal.size() - 1] = char(journal[journal.size() - 1] ^ 1);
    if (damage == QStringLiteral("longer")) journal.append('\0');
    if (damage == QStringLiteral("run"))
      journal.replace(journal.indexOf(QByteArray("\x00\x49\x0C", 3)), 4, "\xFF\xFF\xFF\x7F");
    if (damage == QStringLiteral("cut")) journal.chop(9);
    Write(JournalPathFor(image.path()), journal);
    if (damage == QStringLiteral("cut")) {
      QTest::qWait(20);
      image.poke(0x100, QByteArray(1, char(~image.byteAt(0x100))));
      image.rebase();
    }
    const QByteArray before = image.contents();
    const Result<JournalRecovery> recovered = RecoverImage(image.path());
    QVERIFY(!recovered.ok());
    const QString& message = recovered.message();
    QVERIFY2(message.contains(QStringLiteral("was set aside as \"%1\"").arg(Aside(image))),
             qPrintable(message));
    QCOMPARE(message.contains(QStringLiteral("0xC4900, 0xC4A00, 0xC5000")), offsetsRead);
    QCOMPARE(Read(Aside(image)), journal);
    QVERIFY(!QFile::exists(JournalPathFor(image.path())));
    QCOMPARE(image.contents(), before);
    // Every writer holds back while it lies there; readers read.
    const Status held = WriteThree(image);
    QVERIFY(!held.ok());
    QVERIFY2(held.message().contains(QStringLiteral("set aside as")), qPrintable(held.message()));
    QCOMPARE(image.contents(), before);
    QVERIFY(ReadWholeFile(image.path()).ok());
    QVERIFY(QFile::rename(Aside(image), image.folder() + QStringLiteral("/checked")));
    QVERIFY(WriteThree(image).ok());
  }

  // A name taken by one set aside earlier takes the next number.
  void aSecondDamagedJournalTakesTheNextName() {
    SyntheticImage image;
    QByteArray journal = JournalBeforeTheWrite(image);
    journal[journal.size() - 1] = char(journal[journal.size() - 1] ^ 1);
    Write(Aside(image), "first");
    Write(JournalPathFor(image.path()), journal);
    const Result<JournalRecovery> recovered = RecoverImage(image.path());
    QVERIFY(!recovered.ok());
    QVERIFY(recovered.message().contains(QStringLiteral("was set aside as \"%1\"").arg(Aside(image, 2))));
    QCOMPARE(Read(Aside(image)), QByteArray("first"));
    QCOMPARE(Read(Aside(image, 2)), journal);
  }

  // Another file's journal (a copy of the image has another inode), or an
  // image changed since at a journal's bytes: neither is touched, and no
  // write goes ahead while it lies there.
  void aJournalForAnotherFileIsLeftAlone_data() {
    QTest::addColumn<bool>("copied");
    QTest::newRow("a copy of the image beside a copy of its journal") << true;
    QTest::newRow("the image changed since at a journal's byte") << false;
  }
  void aJournalForAnotherFileIsLeftAlone() {
    QFETCH(bool, copied);
    SyntheticImage image;
    const QByteArray journal = JournalBeforeTheWrite(image);
    QString path = image.path();
    if (copied) {
      path = image.folder() + QStringLiteral("/copy.smc");
      Write(path, Changed(image));
    } else {
      image.poke(kAt[0], QByteArray(1, char(0x5A)));
    }
    Write(JournalPathFor(path), journal);
    const QByteArray before = Read(path);
    const Result<JournalRecovery> recovered = RecoverImage(path);
    QVERIFY(!recovered.ok());
    QVERIFY2(
        recovered.message().contains(QStringLiteral("was made for another file, or the image changed since: "
                                                    "not used, and left where it is")),
        qPrintable(recovered.message()));
    QCOMPARE(Read(path), before);
    QCOMPARE(Read(JournalPathFor(path)), journal);
    RomImage rom;
    QVERIFY(!OpenRomImage(rom, ImageFile::At(path), kEnd).ok());
    QCOMPARE(Read(path), before);
  }

  // Only the image's owner, root or this user make journals: one that
  // another user could have planted, or that is no journal at all, is
  // reported, left where it is, and never written into the image.
  void aJournalNotToBeTrustedIsLeftAlone_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("owned by another user")
        << QStringLiteral("other user") << QStringLiteral("was left by another user: not used");
    QTest::newRow("group-writable") << QStringLiteral("group")
                                    << QStringLiteral("may be written by other users");
    QTest::newRow("world-writable") << QStringLiteral("world")
                                    << QStringLiteral("may be written by other users");
    QTest::newRow("a symbolic link") << QStringLiteral("link") << QStringLiteral("is a symbolic link");
    QTest::newRow("a FIFO") << QStringLiteral("fifo") << QStringLiteral("is not a regular file");
    QTest::newRow("notes of the user's")
        << QStringLiteral("notes") << QStringLiteral("is no journal of this suite");
  }
  void aJournalNotToBeTrustedIsLeftAlone() {
    QFETCH(QString, kind);
    QFETCH(QString, said);
    SyntheticImage image;
    const QByteArray journal = JournalBeforeTheWrite(image);
    // Trusted, this journal would put the old bytes back.
    ResetFile(image.path(), Torn(image));
    const QString path = JournalPathFor(image.path());
    const QByteArray name = QFile::encodeName(path);
    QByteArray planted = journal;
    if (kind == QStringLiteral("other user")) {
      if (::geteuid() != 0) QSKIP("giving a file to another user takes root");
      Write(path, journal);
      QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
    } else if (kind == QStringLiteral("group") || kind == QStringLiteral("world")) {
      Write(path, journal);
      QCOMPARE(::chmod(name.constData(), kind == QStringLiteral("group") ? 0620 : 0602), 0);
    } else if (kind == QStringLiteral("link")) {
      Write(image.folder() + QStringLiteral("/elsewhere"), journal);
      QVERIFY(QFile::link(image.folder() + QStringLiteral("/elsewhere"), path));
    } else if (kind == QStringLiteral("fifo")) {
      QCOMPARE(::mkfifo(name.constData(), 0600), 0);
      planted.clear();
    } else {
      planted = "notes\n";
      Write(path, planted);
    }
    struct stat was {};
    QCOMPARE(::lstat(name.constData(), &was), 0);
    const Result<JournalRecovery> recovered = RecoverImage(image.path());
    QVERIFY(!recovered.ok());
    QVERIFY2(recovered.message().contains(said), qPrintable(recovered.message()));
    QVERIFY(recovered.message().contains(QStringLiteral("left where it is")));
    QCOMPARE(image.contents(), Torn(image));
    QCOMPARE(WriteThree(image).ok(), false);
    QCOMPARE(image.contents(), Torn(image));
    struct stat now {};
    QCOMPARE(::lstat(name.constData(), &now), 0);
    QCOMPARE(now.st_mode, was.st_mode);
    QCOMPARE(now.st_uid, was.st_uid);
    QCOMPARE(now.st_ino, was.st_ino);
    if (!planted.isEmpty()) QCOMPARE(Read(path), planted);
    QVERIFY(!QFile::exists(Aside(image)));
    // Notes say nothing of the image: reading goes on.
    QCOMPARE(ReadWholeFile(image.path()).ok(), kind == QStringLiteral("notes"));
  }

  // The device number is the one thing a file system plugged in again may
  // change: killed anywhere, then seen on another device, a write is still
  // undone or whole.
  void aJournalSurvivesAnotherDeviceNumber() {
    SyntheticImage image;
    int undone = 0;
    ForEachKillPoint([&] { return WriteThree(image).ok(); },
                     [&](int, bool) {
                       RewriteJournalNumber(JournalPathFor(image.path()), kJournalDeviceAt, 0xD15C0, 8);
                       const Result<JournalRecovery> recovered = RecoverImage(image.path());
                       QVERIFY2(recovered.ok(), qPrintable(recovered.message()));
                       if (recovered->outcome == JournalOutcome::Undone) ++undone;
                       const QByteArray now = image.contents();
                       QVERIFY(now == image.original() || now == Changed(image));
                       ResetFile(image.path(), image.original());
                     });
    QCOMPARE(undone, 3);
  }

  // The count told comes from the journal, and a count no change of its
  // bytes can have is told as bytes.
  void recoveryTellsATrueCount_data() {
    QTest::addColumn<std::uint64_t>("fields");
    QTest::addColumn<QString>("told");
    QTest::newRow("three fields") << std::uint64_t(3) << QStringLiteral("3 fields");
    QTest::newRow("none counted") << std::uint64_t(0) << QStringLiteral("4 bytes");
    QTest::newRow("more than its bytes") << std::uint64_t(11) << QStringLiteral("4 bytes");
    QTest::newRow("forged, all ones") << std::uint64_t(0xFFFFFFFF) << QStringLiteral("4 bytes");
  }
  void recoveryTellsATrueCount() {
    QFETCH(std::uint64_t, fields);
    QFETCH(QString, told);
    SyntheticImage image;
    const QByteArray journal = JournalBeforeTheWrite(image);
    ResetFile(image.path(), Torn(image));
    Write(JournalPathFor(image.path()), journal);
    RewriteJournalNumber(JournalPathFor(image.path()), kJournalFieldsAt, fields, 4);
    const Result<JournalRecovery> recovered = RecoverImage(image.path());
    QVERIFY(recovered.ok());
    QVERIFY2(recovered->text.endsWith(QStringLiteral("was undone: %1.").arg(told)),
             qPrintable(recovered->text));
    QCOMPARE(image.contents(), image.original());
  }

  // Names too long for "-journal" or ".bak" get a shortened one, unique to
  // the name, and the journal still names the image in full.
  void aLongNameGetsAJournalAndABackup_data() {
    QTest::addColumn<int>("length");
    QTest::newRow("243 bytes") << 243;
    QTest::newRow("248 bytes") << 248;
    QTest::newRow("255 bytes") << 255;
  }
  void aLongNameGetsAJournalAndABackup() {
    QFETCH(int, length);
    const QString name = QString(length - 4, QLatin1Char('n')) + QStringLiteral(".smc");
    SyntheticImage image(kSyntheticImageSize, name);
    QVERIFY(QFile::exists(image.path()));
    QByteArray journal;
    ForEachKillPoint([&] { return WriteThree(image).ok(); },
                     [&](int n, bool) {
                       if (n == 1) journal = Read(JournalPathFor(image.path()));
                       const Result<JournalRecovery> recovered = RecoverImage(image.path());
                       QVERIFY2(recovered.ok(), qPrintable(recovered.message()));
                       const QByteArray now = image.contents();
                       QVERIFY(now == image.original() || now == Changed(image));
                       QVERIFY(!QFile::exists(JournalPathFor(image.path())));
                       ResetFile(image.path(), image.original());
                     });
    QVERIFY(journal.contains(QFile::encodeName(image.path())));
    const QString journalName = QFileInfo(JournalPathFor(image.path())).fileName();
    QVERIFY(QFile::encodeName(journalName).size() <= 255);
    QVERIFY(journalName.endsWith(QStringLiteral("-journal")));
    QCOMPARE(journalName.startsWith(name), length + 8 <= 255);
    const Result<Backup> backup = BackUpImage(image.path());
    QVERIFY2(backup.ok(), qPrintable(backup.message()));
    QCOMPARE(*backup, Backup::Made);
    QCOMPARE(Read(BackupPathFor(image.path())), image.original());
    QVERIFY(BackupPathFor(image.path()).endsWith(QStringLiteral(".bak")));
  }

  // A full disk stops a write before the image changes, and says how much
  // room one write needs.
  void aFullDiskSaysHowMuchRoomTheJournalNeeds() {
    SyntheticImage image;
    const qsizetype needed = JournalBeforeTheWrite(image).size();
    FailJournalWritesForTesting(ENOSPC);
    const Status status = WriteThree(image);
    FailJournalWritesForTesting(0);
    QVERIFY(!status.ok());
    QVERIFY2(status.message().contains(
                 QStringLiteral("this write needs %1 bytes free there, and freeing that much is enough")
                     .arg(needed)),
             qPrintable(status.message()));
    QCOMPARE(image.changedOffsets(), QList<qint64>{});
    QVERIFY(!QFile::exists(JournalPathFor(image.path())));
  }

  // Code that only reads never resolves a journal, and says so.
  void aReadOnlyOpenRefusesAnImageWithAJournal() {
    SyntheticImage image;
    const QByteArray journal = JournalBeforeTheWrite(image);
    Write(JournalPathFor(image.path()), journal);
    RomImage rom;
    const Status opened = OpenRomImageForReading(rom, image.path());
    QVERIFY(!opened.ok());
    QVERIFY(opened.message().contains(QStringLiteral("a change to it was interrupted")));
    QCOMPARE(Read(JournalPathFor(image.path())), journal);
  }

  // A full disk before the first byte of the image changed: the report says
  // so, whatever putting back did.
  void aFullDiskOnARunNeverWrittenSaysNothingWasWritten() {
    SyntheticImage image;
    FailImageWritesFromForTesting(1, ENOSPC);
    const Status status = WriteThree(image);
    FailImageWritesFromForTesting(0, 0);
    QVERIFY(!status.ok());
    QCOMPARE(status.message(), QStringLiteral("Cannot write \"%1\": No space left on device. Nothing of this "
                                              "change was written.")
                                   .arg(image.path()));
    QCOMPARE(image.changedOffsets(), QList<qint64>{});
    QVERIFY(!QFile::exists(JournalPathFor(image.path())));
  }

  // A second write waits for the first one's lock, then gives up and says
  // that another program is writing.
  void anotherWriterHoldsTheLock() {
    SyntheticImage image;
    int ready[2];
    QCOMPARE(::pipe(ready), 0);
    const pid_t child = ::fork();
    if (child == 0) {
      RomImage rom;
      if (!OpenRomImage(rom, image.file(), kEnd).ok()) ::_exit(1);
      (void)!::write(ready[1], "x", 1);
      ::usleep(600 * 1000);
      ::_exit(0);
    }
    char byte = 0;
    QCOMPARE(::read(ready[0], &byte, 1), 1);
    SetImageLockWaitForTesting(100);
    const Status blocked = WriteThree(image);
    RomImage reader;
    const Status read = OpenRomImageForReading(reader, image.path());
    SetImageLockWaitForTesting(0);
    QVERIFY(!blocked.ok());
    QCOMPARE(blocked.message(),
             QStringLiteral("Another program is writing \"%1\"; nothing was read or written. "
                            "Try again when it has finished.")
                 .arg(image.path()));
    QVERIFY(!read.ok());
    QCOMPARE(image.changedOffsets(), QList<qint64>{});
    // Within the default wait, the write goes ahead once the holder is done.
    QVERIFY(WriteThree(image).ok());
    int status = 0;
    ::waitpid(child, &status, 0);
    QCOMPARE(image.contents(), Changed(image));
    ::close(ready[0]);
    ::close(ready[1]);
  }
};

QTEST_GUILESS_MAIN(TstImageJournal)
#include "tst_image_journal.moc"
