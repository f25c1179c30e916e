// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The one change path: values loaded and wanted become exactly the bytes
// that differ, the loaded values become the new baseline, and every form
// (table rows, bytes, the checksum words) shares one all-or-nothing write.
#include "changed_images.h"
#include "checksum_table.h"
#include "image_change.h"
#include "image_helpers.h"
#include "image_patch.h"
#include "rom_header.h"
#include "scripted_questions.h"
#include "synthetic_image.h"

#include <QtTest>

#include <algorithm>
#include <array>
#include <cerrno>

using namespace varnel;
using namespace varnel::testing;

namespace {

// A small table of our own: two entries, a word, a byte shown plus one, and
// a byte in a record only entry 0 has.
constexpr std::uint32_t kFirst = 0xC4900;
std::optional<RomOffset> MainRecord(int entry) { return RomOffset(kFirst + 0x10 * std::uint32_t(entry)); }
std::optional<RomOffset> ExtraRecord(int entry) {
  return entry == 0 ? std::optional(RomOffset(kFirst + 0x100)) : std::nullopt;
}
QString EntryName(int entry) { return QStringLiteral("Entry %1").arg(entry); }

const std::array<RecordStart, 2> kRecords = {MainRecord, ExtraRecord};
const std::array<FieldSpec, 3> kFields = {
    FieldSpec{.id = "word", .caption = "WORD=", .width = FieldWidth::Word, .limit = kWordLimit},
    FieldSpec{.id = "speed", .caption = "SPEED=", .offset = 2, .display = FieldDisplay::StoredPlusOne},
    FieldSpec{.id = "extra", .caption = "EXTRA=", .record = 1},
};
const RecordTable kTable = {
    .name = "test",
    .entryCount = 2,
    .fields = kFields,
    .records = kRecords,
    .entryName = EntryName,
    .imageEnd = RomOffset(0xC8000),
};

// The file's checksum is what its bytes sum to.
bool ChecksumRight(const QByteArray& file) {
  const RomHeader header = RomHeaderOf(file);
  return ChecksumMatches(header, ComputeRomChecksum(file));
}

// Another program changes `bytes` at `at` and puts the checksum right.
void ChangeKeepingChecksum(SyntheticImage& image, qint64 at, const QByteArray& bytes) {
  QByteArray file = image.contents();
  file.replace(at, bytes.size(), bytes);
  StampNorthAmericanHeader(file);
  image.poke(0, file);
}

// Answers "overwrite" and, while the question is open, lets another
// program change a byte none of the fields hold and put the checksum right.
class ChangingWhileAsked final : public GuardQuestions {
 public:
  explicit ChangingWhileAsked(SyntheticImage& image) : image_(image) {}
  QStringList asked;

  OutsideChange outsideChange(const QString& imagePath, const FieldChange& change,
                              std::uint16_t inFile) override {
    asked << OutsideChangeText(imagePath, change, inFile);
    if (asked.size() == 1) ChangeKeepingChecksum(image_, kFirst + 0x40, QByteArray("\x5A", 1));
    return OutsideChange::Overwrite;
  }
  bool continueWithoutBackup(const QString& reason) override {
    asked << reason;
    return false;
  }

 private:
  SyntheticImage& image_;
};

TableValues Loaded(const SyntheticImage& image) {
  Result<TableValues> values = LoadTable(kTable, image.opened());
  if (!values.ok()) qFatal("load failed");
  return *values;
}

// The rows of a table added whole, as the file holds them after the write.
TableValues Now(const ImageChanges& changes, const TableValues& shape) {
  TableValues now = shape;
  for (int entry = 0; entry < now.entryCount(); ++entry) {
    const std::span<const std::uint16_t> row = changes.rowNow(std::size_t(entry));
    std::copy(row.begin(), row.end(), now.row(entry).begin());
  }
  return now;
}

}  // namespace

class TstImageChange : public QObject {
  Q_OBJECT
 private slots:
  // Each row: which field of which entry is given a new stored value, and
  // the bytes that must change.
  void onlyTheFieldsThatDifferAreWritten_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("value");
    QTest::addColumn<QList<qint64>>("bytes");
    QTest::newRow("a word") << 1 << 0 << 0x1234 << QList<qint64>{kFirst + 0x10, kFirst + 0x11};
    QTest::newRow("a byte shown plus one, stored as is") << 0 << 1 << 0 << QList<qint64>{kFirst + 2};
    QTest::newRow("a field of the second record") << 0 << 2 << 0 << QList<qint64>{kFirst + 0x100};
    QTest::newRow("a field its entry has no record for") << 1 << 2 << 7 << QList<qint64>{};
  }
  void onlyTheFieldsThatDifferAreWritten() {
    QFETCH(int, entry);
    QFETCH(int, field);
    QFETCH(int, value);
    QFETCH(QList<qint64>, bytes);
    SyntheticImage image;
    TableValues loaded = Loaded(image);
    TableValues wanted = loaded;
    wanted.row(entry)[std::size_t(field)] = std::uint16_t(value);
    ImageChanges changes;
    changes.addTable(kTable, loaded, wanted);
    ScriptedQuestions questions;
    QVERIFY(WriteChanges(image.opened(), changes, questions).ok());
    QCOMPARE(image.changedOffsets(), bytes);
    // The baseline is what was written, or what the table keeps.
    QVERIFY(Now(changes, loaded) == wanted);
    QVERIFY(questions.asked.isEmpty());
  }

  // Kept: the file's own value becomes the baseline, not the wanted one.
  void theBaselineFollowsTheAnswer_data() {
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("Overwrite") << true;
    QTest::newRow("Keep File's Value") << false;
  }
  void theBaselineFollowsTheAnswer() {
    QFETCH(bool, overwrite);
    SyntheticImage image;
    TableValues loaded = Loaded(image);
    TableValues wanted = loaded;
    wanted.row(0)[0] = 4660;
    image.poke(kFirst, QByteArray("\xE8\x03", 2));  // 1000, by a hex editor
    image.rebase();
    ImageChanges changes;
    changes.addRow(kTable, 0, loaded.row(0), wanted.row(0));
    ScriptedQuestions questions;
    questions.overwriteAnswers = {overwrite};
    QVERIFY(WriteChanges(image.opened(), changes, questions).ok());
    QCOMPARE(questions.asked.size(), 1);
    QVERIFY2(
        questions.asked[0].contains(QStringLiteral("Entry 0, WORD: the file now holds 1000; you typed 4660")),
        qPrintable(questions.asked[0]));
    QCOMPARE(changes.rowNow(0)[0], std::uint16_t(overwrite ? 4660 : 1000));
    QCOMPARE(ReadWord(image, kFirst), overwrite ? 4660 : 1000);
  }

  // Undo is the same path with the two sides swapped: the file is back
  // where it was, byte for byte.
  void swappingLoadedAndWantedUndoesAWrite() {
    SyntheticImage image;
    const TableValues before = Loaded(image);
    TableValues loaded = before;
    TableValues wanted = before;
    wanted.row(0)[0] = 1;
    wanted.row(0)[2] = 2;
    wanted.row(1)[1] = 3;
    ScriptedQuestions questions;
    ImageChanges change;
    change.addTable(kTable, loaded, wanted);
    QVERIFY(WriteChanges(image.opened(), change, questions).ok());
    QCOMPARE(image.changedOffsets().size(), 4);

    loaded = Now(change, loaded);
    ImageChanges undo;
    undo.addTable(kTable, loaded, before);
    QVERIFY(WriteChanges(image.opened(), undo, questions).ok());
    QCOMPARE(image.contents(), image.original());
    QVERIFY(Now(undo, loaded) == before);
  }

  // The form a patch takes: a region as read and as wanted.
  void bytesWriteOnlyWhatDiffers() {
    SyntheticImage image;
    const qint64 at = 0x200000;
    const QByteArray region = image.original().mid(at, 64);
    std::vector<std::uint8_t> loaded(region.begin(), region.end());
    std::vector<std::uint8_t> wanted = loaded;
    wanted[0] = std::uint8_t(~wanted[0]);
    wanted[63] = std::uint8_t(~wanted[63]);
    ImageChanges changes;
    changes.addBytes(RomOffset(std::uint32_t(at)), loaded, wanted);
    QCOMPARE(changes.runs().size(), std::size_t(2));
    QVERIFY(changes.end() == RomOffset(std::uint32_t(at + 64)));
    ScriptedQuestions questions;
    QVERIFY(WriteChanges(image.opened(), changes, questions).ok());
    QCOMPARE(image.changedOffsets(), (QList<qint64>{at, at + 63}));
    for (std::size_t r = 0; r < changes.runs().size(); ++r)
      QCOMPARE(changes.runsWritten()[r], changes.runs()[r].after);
  }

  // A patch applied in place: its changed bytes, one by one, make the file
  // what the patched image is, whatever the header kind.
  void aPatchsBytesMakeThePatchedImage_data() {
    QTest::addColumn<qint64>("size");
    QTest::newRow("copier header") << kSyntheticImageSize;
    QTest::newRow("headerless") << kHeaderlessImageSize;
  }
  void aPatchsBytesMakeThePatchedImage() {
    QFETCH(qint64, size);
    SyntheticImage image(size);
    QByteArray patched = image.original();
    ScatterChanges(patched, 0x8000, 500, 19);
    const std::vector<ByteRun> runs = ChangedRuns(image.original(), patched, image.file().header);
    ImageChanges changes;
    for (const ByteRun& run : runs) changes.addBytes(run.at, run.before, run.after);
    ScriptedQuestions questions;
    QVERIFY(WriteChanges(image.opened(), changes, questions).ok());
    QCOMPARE(DiffOffsets(patched, image.contents()), QList<qint64>{});
    // What the file holds now is what the runs wanted.
    QCOMPARE(changes.runsWritten().size(), runs.size());
    for (std::size_t r = 0; r < runs.size(); ++r) QCOMPARE(changes.runsWritten()[r], runs[r].after);
    QVERIFY(questions.asked.isEmpty());
  }

  void anOutsideChangeOfAByteNamesItsOffset() {
    SyntheticImage image;
    const qint64 at = 0x200010;
    std::array<std::uint8_t, 1> loaded = {image.byteAt(at)};
    const std::array<std::uint8_t, 1> wanted = {std::uint8_t(loaded[0] ^ 0xFF)};
    image.poke(at, QByteArray(1, char(loaded[0] ^ 0x0F)));
    ImageChanges changes;
    changes.addBytes(RomOffset(std::uint32_t(at)), loaded, wanted);
    ScriptedQuestions questions;
    QVERIFY(WriteChanges(image.opened(), changes, questions).ok());
    QCOMPARE(questions.asked.size(), 1);
    QVERIFY2(questions.asked[0].contains(QStringLiteral("Offset 0x200010, Byte: the file now holds")),
             qPrintable(questions.asked[0]));
  }

  // The checksum words are one more row of the same write: when any part
  // fails, neither the fields nor the checksum are written.
  void theChecksumWordsJoinTheSameWrite_data() {
    QTest::addColumn<int>("failingRun");
    QTest::newRow("all written") << 0;
    QTest::newRow("the field's run fails") << 1;
    QTest::newRow("the checksum's run fails") << 2;
  }
  void theChecksumWordsJoinTheSameWrite() {
    QFETCH(int, failingRun);
    SyntheticImage image;
    TableValues loaded = Loaded(image);
    TableValues wanted = loaded;
    wanted.row(0)[0] = 0x0102;
    const RomHeader header = RomHeaderOf(image.contents());
    std::array<std::uint16_t, 2> words = StoredChecksumWords(header);
    const std::array<std::uint16_t, 2> right = ChecksumWordsFor(std::uint16_t(header.checksum + 1));
    ImageChanges changes;
    changes.addTable(kTable, loaded, wanted);
    const std::size_t row = changes.addRow(ChecksumTable, 0, words, right);
    QVERIFY(changes.end() == kTable.imageEnd);
    ScriptedQuestions questions;
    // The runs are written in offset order: the checksum's comes first.
    FailNthImageWriteForTesting(failingRun == 0 ? 0 : 3 - failingRun, EIO);
    const Status written = WriteChanges(image.opened(), changes, questions);
    FailNthImageWriteForTesting(0, 0);
    QCOMPARE(written.ok(), failingRun == 0);
    if (failingRun != 0) {
      QCOMPARE(image.contents(), image.original());
      QVERIFY(words == StoredChecksumWords(header));  // a failure leaves the baseline
      return;
    }
    QByteArray expected = image.original();
    const auto put = [&](qint64 at, std::uint16_t word) {
      expected[at] = char(word & 0xFF);
      expected[at + 1] = char(word >> 8);
    };
    put(0x101DC, right[0]);
    put(0x101DE, right[1]);
    put(kFirst, 0x0102);
    QCOMPARE(DiffOffsets(expected, image.contents()), QList<qint64>{});
    QVERIFY(std::equal(right.begin(), right.end(), changes.rowNow(row).begin()));
  }

  // A right checksum stays right after every write of table fields, in the
  // same write: the image's size decides how often each byte counts.
  void aRightChecksumIsKeptRight_data() {
    QTest::addColumn<qint64>("size");
    QTest::newRow("copier header") << kSyntheticImageSize;
    QTest::newRow("headerless") << kHeaderlessImageSize;
    QTest::newRow("3 MiB, the last MiB counted twice") << qint64(0x300200);
  }
  void aRightChecksumIsKeptRight() {
    QFETCH(qint64, size);
    SyntheticImage image(size);
    TableValues loaded = Loaded(image);
    TableValues wanted = loaded;
    wanted.row(0)[0] = 0xFFFF;
    wanted.row(1)[1] = 0;
    ImageChanges changes;
    changes.addTable(kTable, loaded, wanted);
    ScriptedQuestions questions;
    QVERIFY(WriteChanges(image.opened(), changes, questions).ok());
    const QByteArray file = image.contents();
    QVERIFY(ChecksumRight(file));
    const qint64 shift = size == kHeaderlessImageSize ? 0x200 : 0;
    QList<qint64> expected{kFirst - shift, kFirst + 1 - shift, kFirst + 0x12 - shift};
    const qint64 words = RomHeaderOf(file).fileOffset() + (kComplementAt - kInternalHeaderAt);
    for (qint64 at = words; at < words + 4; ++at) {
      if (file[at] != image.original()[at]) expected << at;
    }
    std::sort(expected.begin(), expected.end());
    QCOMPARE(DiffOffsets(image.original(), file), expected);
    QVERIFY(changes.keptChecksum().has_value());
    QCOMPARE(changes.keptChecksum()->before, RomHeaderOf(image.original()).checksum);
    QCOMPARE(changes.keptChecksum()->after, RomHeaderOf(file).checksum);
    QCOMPARE(changes.written().size(), std::size_t(2));
  }

  // A checksum already wrong is not ours to fix, and a patch's bytes carry
  // their own: both leave the stored words as they are.
  void theChecksumIsLeftWhenNotOurs_data() {
    QTest::addColumn<bool>("wrongBefore");
    QTest::addColumn<bool>("bytes");
    QTest::newRow("wrong before a field's write") << true << false;
    QTest::newRow("right before a patch's bytes") << false << true;
  }
  void theChecksumIsLeftWhenNotOurs() {
    QFETCH(bool, wrongBefore);
    QFETCH(bool, bytes);
    SyntheticImage image;
    if (wrongBefore) {
      image.poke(0x101DE, QByteArray("\x34\x12", 2));
      image.rebase();
    }
    TableValues loaded = Loaded(image);
    TableValues wanted = loaded;
    wanted.row(0)[1] = 9;
    std::array<std::uint8_t, 1> byte = {image.byteAt(0x200000)};
    ImageChanges changes;
    if (bytes) {
      changes.addBytes(RomOffset(0x200000), byte, std::array<std::uint8_t, 1>{std::uint8_t(~byte[0])});
    } else {
      changes.addTable(kTable, loaded, wanted);
    }
    ScriptedQuestions questions;
    QVERIFY(WriteChanges(image.opened(), changes, questions).ok());
    QCOMPARE(DiffOffsets(image.original(), image.contents()),
             QList<qint64>{bytes ? qint64(0x200000) : qint64(kFirst + 2)});
    QVERIFY(!changes.keptChecksum());
  }

  // Keeping the file's own value of a field another program changed (and
  // summed right) still leaves a right checksum; an undo of a run of writes
  // gives the file back byte for byte, its checksum too.
  void theChecksumFollowsAnswersAndUndo() {
    SyntheticImage image;
    TableValues loaded = Loaded(image);
    TableValues wanted = loaded;
    wanted.row(0)[0] = 4660;
    wanted.row(0)[1] = 7;
    ChangeKeepingChecksum(image, kFirst, QByteArray("\xE8\x03", 2));
    const QByteArray outside = image.contents();
    ImageChanges changes;
    changes.addRow(kTable, 0, loaded.row(0), wanted.row(0));
    ScriptedQuestions questions;  // keeps the file's value
    QVERIFY(WriteChanges(image.opened(), changes, questions).ok());
    QCOMPARE(questions.asked.size(), 1);
    QCOMPARE(ReadWord(image, kFirst), 1000);
    QVERIFY(ChecksumRight(image.contents()));

    const std::span<const std::uint16_t> now = changes.rowNow(0);
    std::copy(now.begin(), now.end(), loaded.row(0).begin());
    TableValues before = loaded;
    before.row(0)[1] = std::uint16_t(outside[kFirst + 2]);
    ImageChanges back;
    back.addRow(kTable, 0, loaded.row(0), before.row(0));
    QVERIFY(WriteChanges(image.opened(), back, questions).ok());
    QCOMPARE(DiffOffsets(outside, image.contents()), QList<qint64>{});
  }

  // The checksum words are summed under the write's lock: another program
  // that writes elsewhere and keeps the sum right between our read and our
  // write makes no question about them, and the sum stays right.
  void aChecksumChangedOutsideAsksNothing() {
    SyntheticImage image;
    TableValues loaded = Loaded(image);
    TableValues wanted = loaded;
    wanted.row(0)[0] = 4660;
    wanted.row(1)[1] = 3;
    ChangeKeepingChecksum(image, kFirst, QByteArray("\xE8\x03", 2));
    ImageChanges changes;
    changes.addTable(kTable, loaded, wanted);
    ChangingWhileAsked questions(image);
    QVERIFY(WriteChanges(image.opened(), changes, questions).ok());
    QCOMPARE(questions.asked.size(), 1);  // the word only
    const QByteArray file = image.contents();
    QCOMPARE(ReadWord(image, kFirst), 4660);
    QCOMPARE(std::uint8_t(file[kFirst + 0x12]), 3);
    QCOMPARE(std::uint8_t(file[kFirst + 0x40]), 0x5A);
    QVERIFY(ChecksumRight(file));
    QVERIFY(changes.keptChecksum().has_value());
    QCOMPARE(changes.keptChecksum()->after, RomHeaderOf(file).checksum);
  }

  // After a write the image's sum is kept, and the next write moves it by
  // its own bytes alone; another program's write between (a new stamp, or
  // new checksum words) makes the next one sum the whole file again. Every
  // checksum written equals the whole file's, summed afresh; one already
  // wrong stays as it is.
  void theSumMovedByTheBytesWrittenIsTheWholeFilesSum_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QList<qint64>>("offsets");
    QTest::addColumn<QList<int>>("widths");
    QTest::addColumn<int>("writes");
    QTest::addColumn<QString>("outside");
    const QList<qint64> field{kFirst};
    const QList<int> word{2};
    QTest::newRow("one byte") << kSyntheticImageSize << QList<qint64>{kFirst + 2} << QList<int>{1} << 3
                              << QString();
    QTest::newRow("a word just below the checksum words")
        << kSyntheticImageSize << QList<qint64>{0x101DA} << word << 3 << QString();
    QTest::newRow("a word just above the checksum words")
        << kSyntheticImageSize << QList<qint64>{0x101E0} << word << 3 << QString();
    QTest::newRow("a word over the checksum words, then fields")
        << kSyntheticImageSize << QList<qint64>{0x101DD, kFirst} << QList<int>{2, 2} << 3 << QString();
    QTest::newRow("several runs in one write")
        << kSyntheticImageSize << QList<qint64>{kFirst, kFirst + 0x12, 0x200000, 0x400100}
        << QList<int>{2, 1, 2, 1} << 3 << QString();
    QTest::newRow("many writes in a row") << kSyntheticImageSize << field << word << 60 << QString();
    QTest::newRow("headerless, many writes")
        << kHeaderlessImageSize << QList<qint64>{kFirst, 0x3FFFFE} << QList<int>{2, 1} << 20 << QString();
    QTest::newRow("3 MiB, a byte counted twice")
        << qint64(0x300200) << QList<qint64>{0x280000, kFirst} << QList<int>{2, 1} << 20 << QString();
    QTest::newRow("another program sums right between two writes")
        << kSyntheticImageSize << field << word << 2 << QStringLiteral("summed");
    QTest::newRow("another program leaves the sum wrong between two writes")
        << kSyntheticImageSize << field << word << 2 << QStringLiteral("unsummed");
  }
  void theSumMovedByTheBytesWrittenIsTheWholeFilesSum() {
    QFETCH(qint64, size);
    QFETCH(QList<qint64>, offsets);
    QFETCH(QList<int>, widths);
    QFETCH(int, writes);
    QFETCH(QString, outside);
    SyntheticImage image(size);
    OpenImage& open = image.opened();
    const qint64 shift = size == kHeaderlessImageSize ? kCopierHeaderSize : 0;
    const FieldSpec byteField{.id = "byte", .caption = "BYTE="};
    const FieldSpec wordField{
        .id = "word", .caption = "WORD=", .width = FieldWidth::Word, .limit = kWordLimit};
    ScriptedQuestions questions;
    for (int w = 0; w < writes; ++w) {
      if (w == 1 && !outside.isEmpty()) {
        QTest::qWait(20);  // past a tick of the file clock
        const qint64 at = 0x300000 - shift;
        const QByteArray byte(1, char(~image.byteAt(at)));
        if (outside == QStringLiteral("summed")) {
          ChangeKeepingChecksum(image, at, byte);
        } else {
          image.poke(at, byte);
        }
        const QByteArray file = image.contents();
        QVERIFY(!open.knownSum(*FileStamp::At(image.path()), StoredChecksumWords(RomHeaderOf(file))));
      }
      const QByteArray before = image.contents();
      const bool rightBefore = ChecksumRight(before);
      ImageChanges changes;
      bool overWords = false;
      for (qsizetype f = 0; f < offsets.size(); ++f) {
        // A field over the checksum words is written by the first write only.
        const bool onWords = offsets[f] < 0x101E0 && offsets[f] + widths[f] > 0x101DC;
        if (onWords && w > 0) continue;
        overWords = overWords || onWords;
        const qint64 at = offsets[f] - shift;
        const bool isWord = widths[f] == 2;
        const auto loaded =
            std::uint16_t(std::uint8_t(before[at]) | (isWord ? std::uint8_t(before[at + 1]) << 8 : 0));
        const auto wanted = std::uint16_t(loaded ^ (isWord ? 0x0101 * (w + 1) : 0x5A + w));
        changes.addField(RomOffset(std::uint32_t(offsets[f])), isWord ? wordField : byteField, {}, loaded,
                         wanted);
      }
      QVERIFY(WriteChanges(open, changes, questions).ok());
      const QByteArray file = image.contents();
      const RomHeader header = RomHeaderOf(file);
      const std::uint16_t whole = ComputeRomChecksum(file);
      const std::optional<std::uint16_t> known =
          open.knownSum(*FileStamp::At(image.path()), StoredChecksumWords(header));
      if (overWords) {
        // The field's own bytes there: no sum kept, the next write sums afresh.
        QVERIFY(!changes.keptChecksum());
        QVERIFY(!known);
        continue;
      }
      QCOMPARE(known, std::optional(whole));
      QCOMPARE(changes.keptChecksum().has_value(), rightBefore);
      if (rightBefore) {
        QVERIFY(ChecksumMatches(header, whole));
      } else {
        QCOMPARE(header.checksum, RomHeaderOf(before).checksum);
        QCOMPARE(header.complement, RomHeaderOf(before).complement);
      }
    }
    if (outside == QStringLiteral("unsummed")) QVERIFY(!ChecksumRight(image.contents()));
  }

  void nothingToWriteOpensNothing() {
    QTemporaryDir dir;
    TableValues loaded(kTable);
    ImageChanges changes;
    changes.addTable(kTable, loaded, loaded);
    ScriptedQuestions questions;
    // A file that does not exist would fail any open.
    OpenImage absent(ImageFile::At(dir.filePath(QStringLiteral("absent.SMC"))));
    QVERIFY(WriteChanges(absent, changes, questions).ok());
  }
};

QTEST_GUILESS_MAIN(TstImageChange)
#include "tst_image_change.moc"
