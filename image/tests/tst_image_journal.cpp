// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The rollback journal under every write: a write killed anywhere leaves
// the old image or the new one; a journal cut short, damaged or made for
// another file never changes an image; the lock keeps writers apart.
#include "image_journal.h"
#include "image_lock.h"
#include "image_open.h"
#include "kill_points.h"
#include "rom_header.h"
#include "rom_image.h"
#include "synthetic_image.h"

#include <QFile>
#include <QtTest>

#include <cerrno>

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

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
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
  // next open finds the old image or the new one.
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
    // The journal, three runs, the flush, the journal's removal.
    QCOMPARE(steps, 6);
    QCOMPARE(undone, 5);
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

  // The image is written only once its journal is whole on the disk, so a
  // journal that is not whole is removed and the image left as it is.
  void aJournalCutAtAnyLengthChangesNothing() {
    SyntheticImage image;
    const QByteArray journal = JournalBeforeTheWrite(image);
    QVERIFY(journal.size() > 60);
    for (qsizetype length = 0; length < journal.size(); ++length) {
      Write(JournalPathFor(image.path()), journal.first(length));
      const Result<JournalRecovery> recovered = RecoverImage(image.path());
      QVERIFY2(recovered.ok(), qPrintable(recovered.message()));
      QCOMPARE(recovered->outcome, JournalOutcome::Discarded);
      QCOMPARE(image.changedOffsets(), QList<qint64>{});
      QVERIFY(!QFile::exists(JournalPathFor(image.path())));
    }
  }

  void aDamagedJournalChangesNothing() {
    SyntheticImage image;
    const QByteArray journal = JournalBeforeTheWrite(image);
    for (qsizetype at = 0; at < journal.size(); at += 7) {
      QByteArray damaged = journal;
      damaged[at] = char(damaged[at] ^ 0x10);
      Write(JournalPathFor(image.path()), damaged);
      const Result<JournalRecovery> recovered = RecoverImage(image.path());
      QVERIFY(recovered.ok());
      QCOMPARE(recovered->outcome, JournalOutcome::Discarded);
      QCOMPARE(image.changedOffsets(), QList<qint64>{});
    }
  }

  // Another file's journal (a copy of the image has another inode), or an
  // image changed since at a journal's bytes: neither is touched.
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
    QVERIFY(recovered.ok());
    QCOMPARE(recovered->outcome, JournalOutcome::OtherFile);
    QVERIFY(recovered->text.contains(QStringLiteral("was left alone")));
    QCOMPARE(Read(path), before);
    QCOMPARE(Read(JournalPathFor(path)), journal);
    // Nor is it written over by a write.
    RomImage rom;
    QVERIFY(OpenRomImage(rom, ImageFile::At(path), kEnd).ok());
    WriteRomByte(rom, RomOffset(0xC6000), 1);
    const Status closed = CloseRomImage(rom);
    QVERIFY(!closed.ok());
    QVERIFY(closed.message().contains(QStringLiteral("Nothing of this change was written.")));
    QCOMPARE(Read(path), before);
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
