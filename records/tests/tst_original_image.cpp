// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The original beside a hack: taken only when it is the same game and size,
// in either header kind, read without ever being written, and compared in
// the record tables' values.
#include "image_change.h"
#include "image_journal.h"
#include "original_image.h"
#include "rom_header.h"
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
    .entryCount = 3,
    .fields = kFields,
    .records = kRecords,
    .entryName = EntryName,
    .imageEnd = RomOffset(0xC8000),
};

void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(bytes), bytes.size());
}

// A change to the file at `path` cut short by a killed program: its journal stays.
void LeaveJournal(const QString& path) {
  const pid_t child = ::fork();
  if (child == 0) {
    OpenImage other(ImageFile::At(path));
    KillAfterWriteStepForTesting(3);  // the backup, the journal, the first run
    const Result<TableValues> loaded = LoadTable(kTable, other);
    ImageChanges changes;
    const std::array<std::uint16_t, 2> wanted = {1, 1};
    changes.addRow(kTable, 0, loaded->row(0), wanted);
    ScriptedQuestions questions;
    (void)WriteChanges(other, changes, questions);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  QVERIFY(WIFSIGNALED(status));
  QVERIFY(QFile::exists(JournalPathFor(path)));
}

}  // namespace

class TstOriginalImage : public QObject {
  Q_OBJECT
 private slots:
  // A copy with a few values changed: the entries and fields that differ,
  // whichever header kind the original has; the original file is not touched.
  void comparesInEitherHeaderKind_data() {
    QTest::addColumn<bool>("headerless");
    QTest::newRow("headered original") << false;
    QTest::newRow("headerless original") << true;
  }
  void comparesInEitherHeaderKind() {
    QFETCH(bool, headerless);
    SyntheticImage hack;
    QByteArray clean = hack.contents();
    if (headerless) clean.remove(0, kCopierHeaderSize);
    const QString originalPath = hack.folder() + QStringLiteral("/clean.sfc");
    WriteFile(originalPath, clean);
    hack.poke(kFirst + 0x10 + 2, QByteArray(1, char(0x77)));  // entry 1's SPEED
    hack.poke(kFirst + 0x20, QByteArray(2, char(0x33)));      // entry 2's HP

    const Result<OriginalImage> original = OriginalImage::Open(originalPath, hack.opened());
    QVERIFY2(original.ok(), qPrintable(original.message()));
    QCOMPARE(original->header(), headerless ? HeaderKind::None : HeaderKind::Copier);
    QVERIFY(original->checksumNote().isEmpty());
    const Result<TableValues> now = LoadTable(kTable, hack.opened());
    QVERIFY(now.ok());
    const TableValues& was = original->values(kTable);
    QCOMPARE(DifferingEntries(*now, was), (std::vector<int>{1, 2}));
    QCOMPARE(DifferingFields(*now, was, 1), (std::vector<int>{1}));
    QCOMPARE(DifferingFields(*now, was, 2), (std::vector<int>{0}));
    QCOMPARE(was.row(1)[1], std::uint16_t(hack.original()[kFirst + 0x10 + 2] & 0xFF));
    QCOMPARE(original->byteAt(RomOffset(kFirst)), std::uint8_t(hack.original()[kFirst]));

    QFile file(originalPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), clean);
    QVERIFY(!QFile::exists(JournalPathFor(originalPath)));
  }

  // Refused with the reason: what could not be the hack's original.
  void refusesWhatIsNoOriginal_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("another game") << "title"
                                  << "another game";
    QTest::newRow("another size") << "size"
                                  << "game data is 0x200000 bytes, the open image's 0x400000";
    QTest::newRow("the hack itself") << "self"
                                     << "the open image itself";
    QTest::newRow("missing") << "missing"
                             << "clean.smc";
    QTest::newRow("a journal beside it") << "journal"
                                         << "journal";
  }
  void refusesWhatIsNoOriginal() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    SyntheticImage hack;
    QString path = hack.folder() + QStringLiteral("/clean.smc");
    QByteArray clean = hack.contents();
    if (kind == QLatin1String("title")) {
      clean.replace(kCopierHeaderSize + kInternalHeaderAt, 14, "SOME OTHER ONE");
      StampNorthAmericanHeader(clean);
      clean.replace(kCopierHeaderSize + kInternalHeaderAt, 14, "SOME OTHER ONE");
    }
    if (kind == QLatin1String("size")) clean.truncate(0x200200);
    if (kind == QLatin1String("self")) path = hack.path();
    if (kind != QLatin1String("missing") && kind != QLatin1String("self")) WriteFile(path, clean);
    if (kind == QLatin1String("journal")) LeaveJournal(path);

    const Result<OriginalImage> original = OriginalImage::Open(path, hack.opened());
    QVERIFY(!original.ok());
    QVERIFY2(original.message().contains(reason, Qt::CaseInsensitive), qPrintable(original.message()));
    QVERIFY(hack.changedOffsets().isEmpty());
  }

  // An original whose own checksum is wrong is still taken, with a note.
  void wrongChecksumIsNoted() {
    SyntheticImage hack;
    QByteArray clean = hack.contents();
    clean[0x10000] = char(clean[0x10000] ^ 0x01);
    const QString path = hack.folder() + QStringLiteral("/clean.smc");
    WriteFile(path, clean);
    const Result<OriginalImage> original = OriginalImage::Open(path, hack.opened());
    QVERIFY2(original.ok(), qPrintable(original.message()));
    QVERIFY(original->checksumNote().contains(QLatin1String("checksum")));
  }
};

QTEST_GUILESS_MAIN(TstOriginalImage)
#include "tst_original_image.moc"
