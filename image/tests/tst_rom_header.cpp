// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "rom_header.h"
#include "synthetic_image.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace varnel;
using namespace varnel::testing;

namespace {

// Pads the text with spaces to kTitleLength, as a stored title is padded; leftJustified does not
// cut a text that is already longer.
QByteArray Title(const char* text) { return QByteArray(text).leftJustified(kTitleLength, ' '); }

// Puts a title and a destination into an image held in memory.
void SetIdentity(QByteArray& image, const QByteArray& title, std::uint8_t destination) {
  // RomHeaderOf gives the header offset for this image size. The tests expect 0x101C0 when there
  // is a copier header and 0xFFC0 when there is none.
  const qint64 at = RomHeaderOf(image).fileOffset();
  image.replace(at, kTitleLength, title);
  // The destination byte is placed at the same distance from the header start as kDestinationAt
  // lies from kInternalHeaderAt, so it follows the header wherever the size puts it.
  image[at + (kDestinationAt - kInternalHeaderAt)] = char(destination);
}

// The checksum as the definition reads, by building the mirrored image.
std::uint16_t ReferenceChecksum(QByteArray file) {
  // A size that is not a multiple of 0x8000 is taken to carry a 512-byte copier header, which is
  // dropped. For example, 0x16200 leaves 0x16000.
  if (file.size() % 0x8000 != 0) file = file.mid(0x200);
  // The four stored complement and checksum bytes are counted as FF FF 00 00, which add up to
  // 0x1FE, and only when the file reaches the end of the internal header.
  if (file.size() >= qsizetype(kInternalHeaderEnd))
    file.replace(kComplementAt, 4, QByteArray("\xFF\xFF\x00\x00", 4));
  // whole becomes the largest power of two that fits the size; for 0x300000 that is 0x200000.
  qsizetype whole = 1;
  while (whole * 2 <= file.size()) whole *= 2;
  QByteArray mirrored = file.left(whole);
  const QByteArray rest = file.mid(whole);
  while (!rest.isEmpty() && mirrored.size() < 2 * whole) mirrored += rest.left(2 * whole - mirrored.size());
  std::uint32_t sum = 0;
  for (char c : std::as_const(mirrored)) sum += std::uint8_t(c);
  // The byte sum is cut to its low 16 bits.
  return std::uint16_t(sum);
}

// Seeding the generator makes each row's bytes the same on every run.
QByteArray RandomBytes(qsizetype size, quint32 seed) {
  QRandomGenerator random(seed);
  QByteArray bytes(size, Qt::Uninitialized);
  for (char& c : bytes) c = char(random.bounded(256));
  return bytes;
}

}  // namespace

class TestRomHeader : public QObject {
  Q_OBJECT

 private slots:
  void syntheticImagesLookLikeTheNorthAmericanRelease_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("headerAt");
    // Rows pair each synthetic size with the file offset where the header must be found.
    QTest::newRow("copier header") << kSyntheticImageSize << qint64(0x101C0);
    QTest::newRow("headerless") << kHeaderlessImageSize << qint64(0xFFC0);
  }
  void syntheticImagesLookLikeTheNorthAmericanRelease() {
    QFETCH(qint64, size);
    QFETCH(qint64, headerAt);
    SyntheticImage image(size);
    const Result<RomHeader> read = ReadRomHeader(image.path());
    QVERIFY(read.ok());
    const RomHeader& header = *read;
    QCOMPARE(header.fileOffset(), headerAt);
    QVERIFY(header.present);
    QCOMPARE(header.title, Title("CHRONO TRIGGER"));
    QCOMPARE(header.destination, kNorthAmerica);
    QCOMPARE(ReleaseFindings(header), QStringList());
    QVERIFY(ChecksumMatches(header, ComputeRomChecksum(image.contents())));
    // Reading only the header gives what reading the whole file gives.
    const RomHeader whole = RomHeaderOf(image.contents());
    QCOMPARE(whole.title, header.title);
    QCOMPARE(whole.checksum, header.checksum);
    QCOMPARE(whole.complement, header.complement);
    QCOMPARE(whole.version, header.version);
    // An image already open for reading is read where it is, and stays open.
    RomImage file;
    QVERIFY(OpenRomImageForReading(file, image.path()).ok());
    const Result<RomHeader> readFromOpen = ReadRomHeader(file);
    QVERIFY(readFromOpen.ok());
    const RomHeader& fromOpen = *readFromOpen;
    QVERIFY(file.isOpen());
    QCOMPARE(fromOpen.fileSize, header.fileSize);
    QCOMPARE(fromOpen.kind, header.kind);
    QCOMPARE(fromOpen.title, header.title);
    QCOMPARE(fromOpen.checksum, header.checksum);
  }

  void headerlessCopyOfASyntheticImageIsTheSameImage() {
    // The copier header is not part of the image: its checksum still holds.
    SyntheticImage headered;
    // Drops the 0x200-byte copier header, which leaves a headerless image of the same release.
    const QByteArray body = headered.original().mid(0x200);
    const RomHeader header = RomHeaderOf(body);
    QCOMPARE(ReleaseFindings(header), QStringList());
    QVERIFY(ChecksumMatches(header, ComputeRomChecksum(body)));
  }

  void findings_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<int>("destination");
    QTest::addColumn<QStringList>("findings");
    const QByteArray ct = Title("CHRONO TRIGGER");
    QTest::newRow("Japanese release") << kSyntheticImageSize << ct << 0x00
                                      << QStringList{"internal title 'CHRONO TRIGGER', destination Japan"};
    QTest::newRow("European destination")
        << kHeaderlessImageSize << ct << 0x02
        << QStringList{"internal title 'CHRONO TRIGGER', destination Europe"};
    QTest::newRow("unnamed destination")
        << kSyntheticImageSize << ct << 0x0E
        << QStringList{"internal title 'CHRONO TRIGGER', destination code 0x0E"};
    QTest::newRow("destination beyond the list")
        << kSyntheticImageSize << ct << 0xC4
        << QStringList{"internal title 'CHRONO TRIGGER', destination code 0xC4"};
    QTest::newRow("another game") << kSyntheticImageSize << Title("ANOTHER GAME") << 0x01
                                  << QStringList{"internal title 'ANOTHER GAME', destination North America"};
    // Zero bytes in the title are shown as \x00 in the message, and the title does not match.
    QTest::newRow("title padded with zeros")
        << kSyntheticImageSize << QByteArray("CHRONO TRIGGER\0\0\0\0\0\0\0", kTitleLength) << 0x01
        << QStringList{
               "internal title 'CHRONO TRIGGER\\x00\\x00\\x00\\x00\\x00\\x00\\x00', destination North "
               "America"};
    QTest::newRow("bytes outside ASCII")
        << kSyntheticImageSize << Title("\xB8\xDB\xC9 TRIGGER") << 0x00
        << QStringList{"internal title '\\xB8\\xDB\\xC9 TRIGGER', destination Japan"};
    // 0x400100 fits neither a whole image nor a whole image plus a copier header. With the North
    // American destination that is the only finding; with another destination the size finding
    // comes first.
    QTest::newRow("neither size")
        << qint64(0x400100) << ct << 0x01
        << QStringList{
               "size 0x400100 is not a whole image with or without a 512-byte copier "
               "header"};
    QTest::newRow("neither size and another release")
        << qint64(0x400100) << ct << 0x00
        << QStringList{"size 0x400100 is not a whole image with or without a 512-byte copier header",
                       "internal title 'CHRONO TRIGGER', destination Japan"};
    // 3 MiB plus a copier header: a whole image need not be 4 MiB to give no findings.
    QTest::newRow("smaller copier-headered image") << qint64(0x300200) << ct << 0x01 << QStringList();
  }
  void findings() {
    QFETCH(qint64, size);
    QFETCH(QByteArray, title);
    QFETCH(int, destination);
    QFETCH(QStringList, findings);
    // PatternBytes supplies the image, and SetIdentity then overwrites only the title and the
    // destination.
    QByteArray image = PatternBytes(size);
    SetIdentity(image, title, std::uint8_t(destination));
    const RomHeader header = RomHeaderOf(image);
    QCOMPARE(ReleaseFindings(header), findings);
    // An image counts as the North American release exactly when there are no findings.
    QCOMPARE(LooksLikeNorthAmericanRelease(header), findings.isEmpty());
  }

  void aWrongChecksumIsNoFinding() {
    QByteArray image = PatternBytes(kSyntheticImageSize);
    // Flipping one byte breaks the checksum, yet the release check still passes, because edited
    // images are expected to differ.
    image[0xC4900] = char(image[0xC4900] ^ 0x5A);  // an edited enemy
    const RomHeader header = RomHeaderOf(image);
    QVERIFY(!ChecksumMatches(header, ComputeRomChecksum(image)));
    QVERIFY(LooksLikeNorthAmericanRelease(header));
  }

  void fileTooShortForTheHeader_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QStringList>("findings");
    // 0 and 0x8000 are whole headerless sizes, so the header is expected at 0xFFC0. 0x1000 fits
    // neither form and is then looked up as if it had a copier header, at 0x101C0.
    QTest::newRow("empty") << qint64(0)
                           << QStringList{"size 0x0 is too small to hold an internal header at 0xFFC0"};
    QTest::newRow("one bank") << qint64(0x8000)
                              << QStringList{"size 0x8000 is too small to hold an internal header at 0xFFC0"};
    QTest::newRow("a few bytes") << qint64(0x1000)
                                 << QStringList{
                                        "size 0x1000 is not a whole image with or without a 512-byte "
                                        "copier header",
                                        "size 0x1000 is too small to hold an internal header at 0x101C0"};
    QTest::newRow("one bank and a copier header")
        << qint64(0x8200) << QStringList{"size 0x8200 is too small to hold an internal header at 0x101C0"};
  }
  void fileTooShortForTheHeader() {
    QFETCH(qint64, size);
    QFETCH(QStringList, findings);
    const RomHeader header = RomHeaderOf(PatternBytes(size));
    QVERIFY(!header.present);
    QCOMPARE(ReleaseFindings(header), findings);
    // The same short size on disk still reads successfully, with present false, so a short file is
    // a finding and not a read error.
    SyntheticImage image(size);
    const Result<RomHeader> read = ReadRomHeader(image.path());
    QVERIFY(read.ok());
    QVERIFY(!read->present);
    QCOMPARE(read->fileSize, size);
  }

  void checksumAgreesWithTheDefinition_data() {
    QTest::addColumn<qint64>("size");
    QTest::newRow("4 MiB, copier header") << kSyntheticImageSize;
    QTest::newRow("4 MiB") << kHeaderlessImageSize;
    // whole is 2 MiB, and the 1 MiB rest is added twice to fill 4 MiB.
    QTest::newRow("3 MiB: 1 MiB mirrored twice") << qint64(0x300000);
    QTest::newRow("2.5 MiB, copier header") << qint64(0x280200);
    // After the header goes, 0x6000 is left over, which does not divide 0x10000, so its last copy
    // is cut short.
    QTest::newRow("remainder not dividing: partial mirror") << qint64(0x16200);
    QTest::newRow("neither size") << qint64(0x400100);
    // 0x8000 ends before the internal header, so no stored checksum bytes are replaced.
    QTest::newRow("one bank: checksum bytes beyond it") << qint64(0x8000);
    QTest::newRow("odd remainder") << qint64(0x10000 + 0x3001 + 0x200);
  }
  void checksumAgreesWithTheDefinition() {
    QFETCH(qint64, size);
    const QByteArray file = RandomBytes(size, quint32(size));
    QCOMPARE(ComputeRomChecksum(file), ReferenceChecksum(file));
  }

  void checksumByHand() {
    // A zero image: only the four counted bytes FF FF 00 00 add up.
    QByteArray image(0x10000, '\0');
    image.replace(kComplementAt, 4, QByteArray("\x12\x34\x56\x78", 4));  // stored values do not count
    // 0xFF + 0xFF = 0x1FE; the zero bytes and the stored 12 34 56 78 add nothing.
    QCOMPARE(ComputeRomChecksum(image), std::uint16_t(0x1FE));
    // With a copier header full of bytes, which do not count either.
    QByteArray headered = QByteArray(0x200, '\x77') + image;
    QCOMPARE(ComputeRomChecksum(headered), std::uint16_t(0x1FE));
    // 0x16000 bytes after the header: 64 KiB counted once, then the 0x6000
    // remainder fills the next 64 KiB twice and then its first 0x4000 once more.
    QByteArray mirrored = QByteArray(0x200, '\x77') + QByteArray(0x16000, '\0');
    // Remainder offset 0x100 lies in the first 0x4000, which appears three times; offset 0x5000
    // lies beyond it and appears only twice.
    mirrored[0x200 + 0x10100] = 1;  // counted three times
    mirrored[0x200 + 0x15000] = 1;  // counted twice
    QCOMPARE(ComputeRomChecksum(mirrored), std::uint16_t(0x1FE + 3 + 2));
  }

  void destinationNames_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    // Codes with no name are shown as "code 0x" plus two uppercase hex digits, both inside the
    // list (0x0E, 0x12) and past its end (0xFF).
    QTest::newRow("0x00") << 0x00 << "Japan";
    QTest::newRow("0x01") << 0x01 << "North America";
    QTest::newRow("0x02") << 0x02 << "Europe";
    QTest::newRow("0x0D") << 0x0D << "South Korea";
    QTest::newRow("0x0E") << 0x0E << "code 0x0E";
    QTest::newRow("0x0F") << 0x0F << "Canada";
    QTest::newRow("0x11") << 0x11 << "Australia";
    QTest::newRow("0x12") << 0x12 << "code 0x12";
    QTest::newRow("0xFF") << 0xFF << "code 0xFF";
  }
  void destinationNames() {
    QFETCH(int, code);
    QFETCH(QString, name);
    QCOMPARE(DestinationName(std::uint8_t(code)), name);
  }

  void readWholeFileRefusesWhatIsNoImage() {
    const QTemporaryDir dir;
    // A directory is refused as not a regular file, and a missing file's message names the file;
    // ReadRomHeader passes on both failures.
    Result<QByteArray> bytes = ReadWholeFile(dir.path());
    QVERIFY(!bytes.ok());
    QVERIFY(bytes.message().contains(QStringLiteral("not a regular file")));
    bytes = ReadWholeFile(dir.filePath(QStringLiteral("missing.smc")));
    QVERIFY(!bytes.ok());
    QVERIFY(bytes.message().contains(QStringLiteral("missing.smc")));
    QVERIFY(!ReadRomHeader(dir.filePath(QStringLiteral("missing.smc"))).ok());
    const Result<RomHeader> header = ReadRomHeader(dir.path());
    QVERIFY(!header.ok());
    QVERIFY(header.message().contains(QStringLiteral("not a regular file")));
  }
};

QTEST_GUILESS_MAIN(TestRomHeader)
#include "tst_rom_header.moc"
