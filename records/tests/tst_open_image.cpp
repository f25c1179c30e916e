// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// One open image: every write through it is one step of its history, named
// for the Undo entry; an interrupted change another program left while it
// was open is undone and said; and it tells its own writes from another
// program's.
#include "image_change.h"
#include "image_journal.h"
#include "open_image.h"
#include "scripted_questions.h"
#include "synthetic_image.h"

#include <QtTest>

#include <array>

#include <sys/wait.h>
#include <unistd.h>

using namespace varnel;
using namespace varnel::testing;

namespace {

constexpr std::uint32_t kFirst = 0xC4900;
std::optional<RomOffset> MainRecord(int entry) { return RomOffset(kFirst + 0x10 * std::uint32_t(entry)); }
QString EntryName(int entry) { return QStringLiteral("Entry %1").arg(entry); }

const std::array<RecordStart, 1> kRecords = {MainRecord};
const std::array<FieldSpec, 2> kFields = {
    FieldSpec{.id = "hp", .caption = "HP=", .width = FieldWidth::Word, .limit = kWordLimit},
    FieldSpec{.id = "speed", .caption = "SPEED=", .offset = 2},
};
const RecordTable kTable = {
    .name = "test",
    .entryCount = 2,
    .fields = kFields,
    .records = kRecords,
    .entryName = EntryName,
    .imageEnd = RomOffset(0xC8000),
};

// Entry `entry`'s values as wanted.
Status Write(OpenImage& image, int entry, std::array<std::uint16_t, 2> wanted) {
  const Result<TableValues> loaded = LoadTable(kTable, image);
  if (!loaded.ok()) return Fail(loaded.message());
  ImageChanges changes;
  changes.addRow(kTable, entry, loaded->row(entry), wanted);
  ScriptedQuestions questions;
  return WriteChanges(image, changes, questions, entry);
}

}  // namespace

class TstOpenImage : public QObject {
  Q_OBJECT
 private slots:
  // The steps are named as the Undo and Redo entries show them.
  void eachWriteIsOneNamedStep_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("hp");
    QTest::addColumn<int>("speed");
    QTest::addColumn<QString>("name");
    QTest::newRow("one field") << 1 << 4660 << -1 << "HP of Entry 1";
    QTest::newRow("two fields of one record") << 0 << 7 << 9 << "2 changes to Entry 0";
  }
  void eachWriteIsOneNamedStep() {
    QFETCH(int, entry);
    QFETCH(int, hp);
    QFETCH(int, speed);
    QFETCH(QString, name);
    SyntheticImage image;
    OpenImage& open = image.opened();
    const Result<TableValues> before = LoadTable(kTable, open);
    QVERIFY(before.ok());
    const std::span<const std::uint16_t> row = before->row(entry);
    QVERIFY(Write(open, entry, {std::uint16_t(hp), speed < 0 ? row[1] : std::uint16_t(speed)}).ok());
    const ChangeHistory& history = open.history();
    QCOMPARE(history.stepCount(), std::size_t(1));
    QCOMPARE(history.undoName(), name);
    QVERIFY(history.redoName().isEmpty());
    // Writing the same values again is no step.
    QVERIFY(Write(open, entry, {std::uint16_t(hp), speed < 0 ? row[1] : std::uint16_t(speed)}).ok());
    QCOMPARE(history.stepCount(), std::size_t(1));
    ScriptedQuestions questions;
    QCOMPARE(*open.history().undo(open, questions), entry);
    QCOMPARE(history.redoName(), name);
    QVERIFY(history.undoName().isEmpty());
    QCOMPARE(image.contents(), image.original());
  }

  // Bytes that are no table's field go as runs, and come back as runs.
  void runsOfBytesAreOneStep() {
    SyntheticImage image;
    OpenImage& open = image.opened();
    const qint64 at = 0x200000;
    const QByteArray region = image.original().mid(at, 8);
    std::vector<std::uint8_t> loaded(region.begin(), region.end());
    std::vector<std::uint8_t> wanted = loaded;
    for (const std::size_t i : {0, 1, 2, 6}) wanted[i] = std::uint8_t(~wanted[i]);
    ImageChanges changes;
    changes.addBytes(RomOffset(std::uint32_t(at)), loaded, wanted);
    QCOMPARE(changes.runs().size(), std::size_t(2));
    ScriptedQuestions questions;
    QVERIFY(WriteChanges(open, changes, questions).ok());
    QCOMPARE(image.changedOffsets(), (QList<qint64>{at, at + 1, at + 2, at + 6}));
    QCOMPARE(open.history().undoName(), QStringLiteral("4 bytes"));
    QVERIFY(open.history().undo(open, questions).ok());
    QCOMPARE(image.contents(), image.original());
  }

  // A program killed in the middle of a write while this one had the image
  // open: the next bracket undoes the change, and says so; killed after its
  // image was flushed, only the journal's removal missing, the change was
  // whole: it is kept, and nothing is said.
  void aJournalLeftWhileOpenIsResolvedAndSaidWhenUndone_data() {
    QTest::addColumn<int>("killedAfter");
    QTest::addColumn<bool>("undone");
    QTest::newRow("the backup, the journal, the first run") << 3 << true;
    QTest::newRow("every run and the flush") << 5 << false;
  }
  void aJournalLeftWhileOpenIsResolvedAndSaidWhenUndone() {
    QFETCH(int, killedAfter);
    QFETCH(bool, undone);
    SyntheticImage image;
    QStringList told;
    OpenImage open(image.file(), [&](const QString& text) { told << text; });
    QVERIFY(LoadTable(kTable, open).ok());
    const pid_t child = ::fork();
    if (child == 0) {
      OpenImage other(image.file());
      KillAfterWriteStepForTesting(killedAfter);
      (void)Write(other, 0, {1, 1});
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    QVERIFY(WIFSIGNALED(status));
    QVERIFY(QFile::exists(JournalPathFor(image.path())));
    QVERIFY(Write(open, 1, {2, 2}).ok());
    QVERIFY(!QFile::exists(JournalPathFor(image.path())));
    const QList<qint64> second{kFirst + 0x10, kFirst + 0x11, kFirst + 0x12};
    if (!undone) {
      QCOMPARE(told, QStringList{});
      QCOMPARE(image.changedOffsets(), (QList<qint64>{kFirst, kFirst + 1, kFirst + 2} + second));
      return;
    }
    QCOMPARE(told.size(), 1);
    // Its two fields, not the checksum's words that followed them.
    QVERIFY2(told[0].startsWith(QStringLiteral("An interrupted change to")), qPrintable(told[0]));
    QVERIFY2(told[0].endsWith(QStringLiteral("was undone: 2 fields.")), qPrintable(told[0]));
    QCOMPARE(image.changedOffsets(), second);
  }

  // A change the system reports: this program's own write is its own;
  // another program's write is not, before or after one of its own, and is
  // reported once.
  void itsOwnWriteIsToldFromAnotherProgramsWrite() {
    SyntheticImage image;
    OpenImage& open = image.opened();
    const auto own = [&] { return open.ownChange(*FileStamp::At(image.path())); };
    QVERIFY(!own());  // nothing seen yet
    QVERIFY(Write(open, 0, {1, 1}).ok());
    QVERIFY(own());
    QTest::qWait(20);  // past a tick of the file clock
    image.poke(0x300000, QByteArray("\x01", 1));
    QVERIFY(!own());
    QVERIFY(own());  // reported once
    // Changed again before this program's next write: seen by that write's
    // brackets, and reported after it all the same.
    QTest::qWait(20);
    image.poke(0x300001, QByteArray("\x01", 1));
    QVERIFY(Write(open, 1, {2, 2}).ok());
    QVERIFY(!own());
    QVERIFY(LoadTable(kTable, open).ok());
    QVERIFY(own());
  }
};

QTEST_GUILESS_MAIN(TstOpenImage)
#include "tst_open_image.moc"
