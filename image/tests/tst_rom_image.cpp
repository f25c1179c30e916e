// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs.h"
#include "rom_image.h"
#include "rom_location.h"
#include "scripted_dialogs.h"
#include "synthetic_image.h"

#include <QFile>
#include <QtTest>

#include <sys/stat.h>

using namespace varnel;
using namespace varnel::testing;

namespace {
// Every bracket in these tests checks the image up to this offset, and 0xC8000 is the 819200 bytes
// that the short-file test expects the refusal to name.
constexpr std::uint32_t kEnd = 0xC8000;  // any end inside the synthetic image
// Offset most reads and writes aim at: kAt + 9 still lies below kEnd, so each of those accesses
// passes the bracket's range check.
constexpr std::uint32_t kAt = 0xC4900;
// Wraps a plain number as a RomOffset so the calls below stay short.
constexpr RomOffset R(std::uint32_t at) { return RomOffset(at); }
}  // namespace

class TstRomImage : public QObject {
  Q_OBJECT
 private slots:
  // Each row gives the two file bytes, low one first, and the word they make: 0x34 then 0x12 read
  // as 0x1234, which is 4660.
  void readWord_data() {
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("word");
    QTest::newRow("0x1234") << 0x34 << 0x12 << 4660;
    QTest::newRow("all ones is unsigned") << 0xFF << 0xFF << 65535;
    QTest::newRow("zero") << 0 << 0 << 0;
    QTest::newRow("high only") << 0x00 << 0x80 << 32768;
  }
  void readWord() {
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, word);
    SyntheticImage image;
    // The low byte lands at kAt and the high byte at kAt + 1, so the word is read little-endian.
    image.poke(kAt, QByteArray().append(char(low)).append(char(high)));
    // Starts at -1, a value no row's word has, so a body that never ran cannot pass the compare.
    int read = -1;
    QVERIFY(
        WithRomImage(image.file(), R(kEnd), [&](RomImage& rom) { read = ReadRomWord(rom, R(kAt)); }).ok());
    QCOMPARE(read, word);
  }

  // Only the low 16 bits of the value are written: 70000 is 0x11170, which keeps 0x1170 (low 0x70,
  // high 0x11), and -1 keeps 0xFFFF.
  void writeWord_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::newRow("65535") << 65535 << 0xFF << 0xFF;
    QTest::newRow("0") << 0 << 0x00 << 0x00;
    QTest::newRow("70000 keeps the low 16 bits") << 70000 << 0x70 << 0x11;
    QTest::newRow("-1 is two's complement") << -1 << 0xFF << 0xFF;
    QTest::newRow("4660") << 4660 << 0x34 << 0x12;
  }
  void writeWord() {
    QFETCH(int, value);
    QFETCH(int, low);
    QFETCH(int, high);
    SyntheticImage image;
    QVERIFY(
        WithRomImage(image.file(), R(kEnd), [&](RomImage& rom) { WriteRomWord(rom, R(kAt), value); }).ok());
    // The expected file is the original with just the two word bytes replaced, so an empty diff
    // also shows that no other byte moved.
    QByteArray expected = image.original();
    expected[kAt] = char(low);
    expected[kAt + 1] = char(high);
    QCOMPARE(DiffOffsets(expected, image.contents()), QList<qint64>{});
  }

  void byteWriteLeavesNeighbours() {
    SyntheticImage image;
    // The complement of the byte the image already holds there, so the write is sure to change it
    // and to show up in changedOffsets.
    const std::uint8_t value = std::uint8_t(~PatternByte(kAt + 5));
    QVERIFY(WithRomImage(image.file(), R(kEnd), [&](RomImage& rom) {
              WriteRomByte(rom, R(kAt + 5), value);
            }).ok());
    QCOMPARE(image.changedOffsets(), QList<qint64>{kAt + 5});
    QCOMPARE(image.byteAt(kAt + 5), value);
  }

  // Writes stay in the open image until CloseRomImage: before then a read returns the new byte
  // while the file on disk is still unchanged.
  void writesReachTheFileAtClose() {
    SyntheticImage image;
    RomImage rom;
    QVERIFY(OpenRomImage(rom, image.file(), R(kEnd)).ok());
    WriteRomByte(rom, R(kAt), 0);
    WriteRomByte(rom, R(kAt + 1), 0);
    WriteRomByte(rom, R(kAt + 9), 0);
    QCOMPARE(ReadRomByte(rom, R(kAt + 9)), std::uint8_t(0));  // a read sees the bracket's own write
    QVERIFY(image.changedOffsets().isEmpty());
    QVERIFY(CloseRomImage(rom).ok());
    QCOMPARE(image.changedOffsets(), (QList<qint64>{kAt, kAt + 1, kAt + 9}));
  }

  // The range 0xBFF00 to 0xC4100 holds 0x4200 bytes (16896), which are compared one for one with
  // the file's own bytes.
  void readsSpanPages() {
    SyntheticImage image;
    // Every byte of a range that crosses page boundaries reads as the file holds it.
    QByteArray read;
    QVERIFY(WithRomImage(image.file(), R(kEnd), [&](RomImage& rom) {
              for (std::uint32_t at = 0xBFF00; at < 0xC4100; ++at) read.append(char(ReadRomByte(rom, R(at))));
            }).ok());
    QCOMPARE(read, image.original().mid(0xBFF00, 0xC4100 - 0xBFF00));
  }

  // A missing file fails with its path and the system's own reason, the bracket must not create
  // the file, and CheckRomImage refuses the path as well.
  void missingFileIsReportedAndNotCreated() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("absent.SMC"));
    const Status status =
        WithRomImage(ImageFile::At(path), R(kEnd), [](RomImage& rom) { WriteRomByte(rom, R(kAt), 1); });
    QVERIFY(!status.ok());
    QVERIFY2(status.message().contains(path), qPrintable(status.message()));
    QVERIFY2(status.message().contains(QStringLiteral("No such file")), qPrintable(status.message()));
    QVERIFY(!QFile::exists(path));
    QVERIFY(!CheckRomImage(path, R(kEnd)).ok());
  }

  // A 0x1000-byte image (4096 bytes) is shorter than the 819200 bytes that kEnd needs, so the body
  // must never run and the file stays as it was.
  void shortFileIsRefusedUntouched() {
    SyntheticImage image(0x1000);
    bool bodyRan = false;
    const Status status = WithRomImage(image.file(), R(kEnd), [&](RomImage&) { bodyRan = true; });
    QVERIFY(!status.ok());
    QVERIFY(!bodyRan);
    QVERIFY2(status.message().contains(image.path()), qPrintable(status.message()));
    QVERIFY2(status.message().contains(QStringLiteral("4096 bytes")), qPrintable(status.message()));
    QVERIFY2(status.message().contains(QStringLiteral("819200 bytes")), qPrintable(status.message()));
    QCOMPARE(image.contents(), image.original());
    // CheckRomImage must word its refusal exactly as the bracket does.
    QCOMPARE(CheckRomImage(image.path(), R(kEnd)).message(), status.message());
  }

  // The first attempt fails on the read-only file; the scripted dialog answers Retry and makes the
  // file writable first, so RunGuarded's second attempt saves the word.
  void readOnlyFileIsReportedAndRetrySucceeds() {
    SyntheticImage image;
    image.setWritable(false);
    ScriptedDialogs dialogs;
    dialogs.failureAnswers = {FailureChoice::Retry};
    dialogs.onFailure = [&] { image.setWritable(true); };
    const bool saved = RunGuarded(QStringLiteral("Varnel"), [&] {
      return WithRomImage(image.file(), R(kEnd), [](RomImage& rom) { WriteRomWord(rom, R(kAt), 0x0102); });
    });
    QVERIFY(saved);
    QCOMPARE(dialogs.count(QStringLiteral("failure")), 1);
    QVERIFY(dialogs.shown[0].text.contains(image.path()));
    QVERIFY(dialogs.shown[0].text.contains(QStringLiteral("read-only")));
    // A quit code of -1 means that no quit was asked for.
    QCOMPARE(dialogs.quitCode, -1);
    QCOMPARE(image.changedOffsets(), (QList<qint64>{kAt, kAt + 1}));
    // 0x0102 is written low byte first, so 0x02 lands at kAt.
    QCOMPARE(image.byteAt(kAt), std::uint8_t(0x02));
  }

  // Answering Quit ends RunGuarded after the first failed attempt: it returns false and leaves a
  // nonzero quit code.
  void quitEndsTheRun() {
    QTemporaryDir dir;
    ScriptedDialogs dialogs;
    dialogs.failureAnswers = {FailureChoice::Quit};
    int attempts = 0;
    const bool done = RunGuarded(QStringLiteral("Varnel"), [&] {
      ++attempts;
      return CheckRomImage(dir.filePath(QStringLiteral("gone.SMC")), R(kEnd));
    });
    QVERIFY(!done);
    QCOMPARE(attempts, 1);
    QVERIFY(dialogs.quitCode != -1 && dialogs.quitCode != 0);
  }

  // A headered image is addressed one to one, while a headerless one holds the same ROM offset
  // 0x200 bytes earlier in the file.
  void headerlessImageIsAddressed0x200Lower() {
    SyntheticImage headered;
    SyntheticImage headerless(kHeaderlessImageSize);
    // Same content as the headered image, minus its copier header.
    headerless.poke(0, headered.original().mid(0x200));
    headerless.rebase();
    QCOMPARE(HeaderKindForSize(kSyntheticImageSize), HeaderKind::Copier);
    QCOMPARE(HeaderKindForSize(kHeaderlessImageSize), HeaderKind::None);
    QCOMPARE(headerless.file().fileOffset(R(kAt)), qint64(kAt - 0x200));
    QCOMPARE(headered.file().fileOffset(R(kAt)), qint64(kAt));

    // Gives -1 when the bracket fails, so a failed read can never match the headered word, which
    // is checked to be at least 0.
    auto word = [](const QString& path) {
      int value = -1;
      const Status read = WithRomImage(ImageFile::At(path), R(kEnd),
                                       [&](RomImage& rom) { value = ReadRomWord(rom, R(kAt)); });
      return read.ok() ? value : -1;
    };
    QVERIFY(word(headered.path()) >= 0);
    QCOMPARE(word(headerless.path()), word(headered.path()));

    QVERIFY(
        WithRomImage(headerless.file(), R(kEnd), [](RomImage& rom) { WriteRomByte(rom, R(kAt), 0); }).ok());
    // The write at ROM offset kAt changes file byte kAt - 0x200 and nothing else.
    QCOMPARE(headerless.changedOffsets(), QList<qint64>{kAt - 0x200});
    // The needed size is judged with the header rule too.
    SyntheticImage shortHeaderless(0x8000);
    QVERIFY(!CheckRomImage(shortHeaderless.path(), R(kEnd)).ok());
    // The end 0x400200 is judged 0x200 lower for the headerless image, so it passes against that
    // file's size.
    QVERIFY(CheckRomImage(headerless.path(), R(0x400200)).ok());
  }

  // kEnd is the first offset past the checked range, so the second write fails the whole bracket
  // and the first write is dropped too.
  void offsetOutsideTheCheckedRangeFails() {
    SyntheticImage image;
    const Status status = WithRomImage(image.file(), R(kEnd), [](RomImage& rom) {
      WriteRomByte(rom, R(kAt), 0);
      WriteRomByte(rom, R(kEnd), 0);
    });
    QVERIFY(!status.ok());
    QVERIFY(image.changedOffsets().isEmpty());  // a failed bracket writes nothing
  }

  // Code that only reads needs no write permission, reaches the whole file,
  // and can write nothing.
  void readingOnlyTakesAReadOnlyFileAndRefusesWrites_data() {
    QTest::addColumn<qint64>("size");
    QTest::newRow("copier header") << kSyntheticImageSize;
    QTest::newRow("headerless") << kHeaderlessImageSize;
  }
  void readingOnlyTakesAReadOnlyFileAndRefusesWrites() {
    QFETCH(qint64, size);
    SyntheticImage image(size);
    image.setWritable(false);
    // A headerless file's ROM offsets sit 0x200 above its file offsets, so its last byte has ROM
    // offset size + 0x200 - 1.
    const qint64 shift = size == kHeaderlessImageSize ? 0x200 : 0;
    RomImage rom;
    QVERIFY(OpenRomImageForReading(rom, image.path()).ok());
    QCOMPARE(rom.header(), HeaderKindForSize(size));
    QCOMPARE(rom.size(), size);
    const RomOffset last(std::uint32_t(size + shift - 1));
    // reaches takes an end bound: one past the last byte is reachable, two past it is not.
    QVERIFY(rom.reaches(last + 1));
    QVERIFY(!rom.reaches(last + 2));
    QCOMPARE(ReadRomByte(rom, last), image.byteAt(size - 1));
    QCOMPARE(ReadRomByte(rom, R(kAt)), image.byteAt(kAt - shift));
    QVERIFY(rom.status().ok());
    // The write is refused: it is not applied, and the refusal comes back from CloseRomImage.
    WriteRomByte(rom, R(kAt), 0);
    const Status closed = CloseRomImage(rom);
    QCOMPARE(closed.message(),
             QStringLiteral("Cannot write \"%1\": it was opened for reading only.").arg(image.path()));
    QCOMPARE(image.contents(), image.original());
  }

  // A pipe would block the open, a device could be endless.
  void readingOnlyRefusesWhatIsNoRegularFile_data() {
    QTest::addColumn<bool>("pipe");
    QTest::newRow("folder") << false;
    QTest::newRow("pipe without a writer") << true;
  }
  void readingOnlyRefusesWhatIsNoRegularFile() {
    QFETCH(bool, pipe);
    QTemporaryDir dir;
    const QString path = pipe ? dir.filePath(QStringLiteral("pipe")) : dir.path();
    // A FIFO with no writer: opening it for reading would block, so it has to be refused before it
    // is opened.
    if (pipe) QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    RomImage rom;
    QCOMPARE(OpenRomImageForReading(rom, path).message(),
             QStringLiteral("Cannot read \"%1\": it is not a regular file.").arg(path));
    QVERIFY(!rom.isOpen());
  }

  // The file shrinks to 0x1000 bytes after the open, so the read at kAt finds no byte; it yields
  // 0, records a failure, and close reports that same failure.
  void aFileThatShrankWhileOpenReadsAsAFailure() {
    SyntheticImage image;
    RomImage rom;
    QVERIFY(OpenRomImageForReading(rom, image.path()).ok());
    QVERIFY(QFile::resize(image.path(), 0x1000));
    QCOMPARE(ReadRomByte(rom, R(kAt)), std::uint8_t(0));  // never an invented byte
    QCOMPARE(rom.status().message(),
             QStringLiteral("Cannot read \"%1\": it became shorter.").arg(image.path()));
    QCOMPARE(CloseRomImage(rom).message(), rom.status().message());
  }

  // The stem drops only the extension, and imagePath puts back the one chosen, in its own case.
  void romLocationKeepsTheChosenExtension() {
    const RomLocation upper = RomLocation::FromChosenFile(QStringLiteral("/roms/Game.SMC"));
    QCOMPARE(upper.stem, QStringLiteral("/roms/Game"));
    QCOMPARE(upper.imagePath(), QStringLiteral("/roms/Game.SMC"));
    const RomLocation lower = RomLocation::FromChosenFile(QStringLiteral("/roms/game.smc"));
    QCOMPARE(lower.stem, QStringLiteral("/roms/game"));
    QCOMPARE(lower.imagePath(), QStringLiteral("/roms/game.smc"));
  }
};

QTEST_GUILESS_MAIN(TstRomImage)
#include "tst_rom_image.moc"
