// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bps_bytes.h"
#include "bps_decoder.h"
#include "bps_encoder.h"
#include "bps_number.h"
#include "changed_images.h"
#include "crc32.h"
#include "synthetic_image.h"

#include <QtTest>

#include <vector>

using namespace varnel;
using namespace varnel::testing;

namespace {

// The source for most hand-built patches: ten bytes, matching the default source size of 10 that
// Frame writes.
const QByteArray kDigits("0123456789");

// The frame of a patch from kDigits to `target`, before its actions.
QByteArray Frame(std::uint64_t targetSize, std::uint64_t sourceSize = 10) {
  // Magic, then source size, target size and a metadata length of 0, each as a BPS number;
  // Frame(4) gives "BPS1", "\x8A", "\x84", "\x80".
  return "BPS1" + Number(sourceSize) + Number(targetSize) + Number(0);
}

// Reads, then applies, passing a read failure's message on, so the refusal tests see faults from
// either step through one Result.
Result<QByteArray> Applied(const QByteArray& patch, const QByteArray& source) {
  const Result<BpsPatch> read = ReadBps(patch);
  if (!read) return Fault{read.message()};
  return ApplyBps(*read, source);
}

// One action of the patch body: kind is the low two bits of its number, and length is the rest
// plus one.
struct Action {
  int kind;
  qsizetype length;
};

// The actions of a well-formed patch, read here independently of the decoder.
std::vector<Action> ActionsOf(const QByteArray& patch) {
  // Starts past the four magic bytes; the loop reads source size, target size and metadata length,
  // and the metadata is then skipped by its length.
  BpsNumber number{BpsNumberRead::Ok, 0, 4};
  for (int i = 0; i < 3; ++i) number = ReadBpsNumber(patch, number.end);
  qsizetype at = number.end + qsizetype(number.value);
  std::vector<Action> actions;
  // The last 12 bytes are the three CRC-32s, so actions end before them.
  while (at < patch.size() - 12) {
    number = ReadBpsNumber(patch, at);
    // For example "\x93" is 19: kind 19 & 3 = 3, a target copy, of length (19 >> 2) + 1 = 5.
    const Action action{int(number.value & 3), qsizetype(number.value >> 2) + 1};
    at = number.end;
    // A target read (kind 1) carries its bytes inline, so they are stepped over.
    if (action.kind == 1) at += action.length;
    // Both copies (kinds 2 and 3) are followed by a relative offset number, skipped without
    // decoding.
    if (action.kind >= 2) at = ReadBpsNumber(patch, at).end;
    actions.push_back(action);
  }
  return actions;
}

// True if any action of the given kind is at least that long; the size tests use it to see which
// action carried a change.
bool Uses(const QByteArray& patch, int kind, qsizetype atLeast) {
  for (const Action& action : ActionsOf(patch)) {
    if (action.kind == kind && action.length >= atLeast) return true;
  }
  return false;
}

// The CRC-32 bit by bit, as its definition reads: slow, and plainly right.
std::uint32_t BitwiseCrc32(QByteArrayView bytes, std::uint32_t crc = 0) {
  // The crc argument is a finished CRC. Complementing it reopens the register so bytes can
  // continue it, and the complement at the end closes it again, so 0 starts a fresh CRC.
  crc = ~crc;
  for (const char c : bytes) {
    crc ^= std::uint8_t(c);
    // Reflected CRC-32: shift right one bit, and xor in the reversed polynomial 0xEDB88320 when
    // the bit shifted out was 1.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ ((crc & 1) != 0 ? 0xEDB88320u : 0u);
  }
  return ~crc;
}

// What a patch costs at least: magic, three sizes, three CRC-32s.
qsizetype FrameSize(const QByteArray& source, const QByteArray& target) {
  // Four magic bytes, both sizes as numbers, one byte for the metadata length (enough for up to
  // 127 bytes of metadata), and twelve for the CRCs.
  return 4 + Number(source.size()).size() + Number(target.size()).size() + 1 + 12;
}

}  // namespace

// Covers the CRC, the number coding, reading and applying patches, and what the encoder writes.
class TestBps : public QObject {
  Q_OBJECT

 private slots:
  void crc32OfKnownStrings_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint32>("crc");
    QTest::newRow("empty") << QByteArray() << quint32(0);
    // "123456789" and its CRC-32 0xCBF43926 are the standard check pair; the CRC of the empty
    // string is 0.
    QTest::newRow("check value") << QByteArray("123456789") << quint32(0xCBF43926);
    QTest::newRow("fox") << QByteArray("The quick brown fox jumps over the lazy dog") << quint32(0x414FA339);
  }
  void crc32OfKnownStrings() {
    QFETCH(QByteArray, text);
    QFETCH(quint32, crc);
    QCOMPARE(Crc32(text), crc);
    // Continued over two pieces, with an empty one between.
    const qsizetype half = text.size() / 2;
    // For "123456789", half is 4: "1234", then an empty piece that must leave its CRC unchanged,
    // then "56789" continued from it.
    QCOMPARE(Crc32(text.mid(half), Crc32(QByteArray(), Crc32(text.left(half)))), crc);
  }

  // The folded CRC takes blocks of 64 and 16 bytes and leaves the rest to
  // the table: every length around those, from any alignment, continued.
  void crc32AgreesBitByBitAtEveryLength() {
    // Long enough for lengths up to 300 from offsets 0 to 3, and for the 4,125-byte stretch from
    // offset 3 below.
    const QByteArray bytes = PatternBytes(4096 + 64);
    for (qsizetype length = 0; length <= 300; ++length) {
      for (qsizetype at = 0; at < 4; ++at) {
        const QByteArrayView piece = QByteArrayView(bytes).sliced(at, length);
        QCOMPARE(Crc32(piece), BitwiseCrc32(piece));
        // A nonzero starting CRC checks continuation along every path too.
        QCOMPARE(Crc32(piece, 0x12345678), BitwiseCrc32(piece, 0x12345678));
      }
    }
    // 4096 + 29 bytes from offset 3: misaligned, and a multiple of neither 64 nor 16.
    const QByteArrayView whole = QByteArrayView(bytes).sliced(3, 4096 + 29);
    const std::uint32_t expected = BitwiseCrc32(whole);
    QCOMPARE(Crc32(whole), expected);
    // Each cut falls at a different place against the 16- and 64-byte blocks; every split,
    // continued, must give the CRC of the whole.
    for (const qsizetype cut : {1, 17, 64, 65, 1000, 4096})
      QCOMPARE(Crc32(whole.sliced(cut), Crc32(whole.first(cut))), expected);
  }

  void numbersAsThePublishedEncodingSpellsThem_data() {
    QTest::addColumn<quint64>("value");
    QTest::addColumn<QByteArray>("bytes");
    // Seven bits a byte, low first. A set top bit marks the last byte, and each further byte
    // counts one more than its bits say, so no value has two spellings.
    QTest::newRow("0") << quint64(0) << QByteArray("\x80");
    QTest::newRow("127, last of one byte") << quint64(127) << QByteArray("\xFF");
    QTest::newRow("128, first of two") << quint64(128) << QByteArray("\x00\x80", 2);
    // 300: the low seven bits are 44 (0x2C), then 300 >> 7 = 2, less one, is 1 with the end bit:
    // 0x81. Read back, 44 + 128 + 1 * 128 = 300.
    QTest::newRow("300") << quint64(300) << QByteArray("\x2C\x81");
    QTest::newRow("16511, last of two") << quint64(16511) << QByteArray("\x7F\xFF");
    // Two bytes end at 127 + 128 * 128 = 16511, so three bytes start at the next value.
    QTest::newRow("16512, first of three") << quint64(16512) << QByteArray("\x00\x00\x80", 3);
    // All 64 bits set take ten bytes.
    QTest::newRow("largest") << ~quint64(0) << QByteArray("\x7F\x7E\x7E\x7E\x7E\x7E\x7E\x7E\x7E\x80");
  }
  void numbersAsThePublishedEncodingSpellsThem() {
    QFETCH(quint64, value);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Number(value), bytes);
    QCOMPARE(BpsNumberSize(value), bytes.size());
    // Reading from offset 4, between other bytes, checks that the reader starts where it is told
    // and stops at the end byte, with end just past it.
    const BpsNumber read = ReadBpsNumber("head" + bytes + "tail", 4);
    QCOMPARE(read.outcome, BpsNumberRead::Ok);
    QCOMPARE(read.value, value);
    QCOMPARE(read.end, 4 + bytes.size());
  }

  void numbersThatDoNotEnd_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("outcome");
    // CutShort: the bytes run out before one with its top bit set.
    QTest::newRow("nothing") << QByteArray() << int(BpsNumberRead::CutShort);
    QTest::newRow("no last byte") << QByteArray("\x05\x7F") << int(BpsNumberRead::CutShort);
    // Eleven bytes cannot fit in 64 bits; the last row is the largest value's spelling with one
    // added to its last byte.
    QTest::newRow("past 64 bits") << QByteArray(10, '\0') + "\x80" << int(BpsNumberRead::TooLarge);
    QTest::newRow("64 bits overflowing")
        << QByteArray("\x7F\x7E\x7E\x7E\x7E\x7E\x7E\x7E\x7E\x81") << int(BpsNumberRead::TooLarge);
  }
  void numbersThatDoNotEnd() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, outcome);
    // Compared as int, the type the data column holds.
    QCOMPARE(int(ReadBpsNumber(bytes, 0).outcome), outcome);
  }

  // Every action of the format, both signs of offset, an overlapping
  // target copy and metadata, written out from the description.
  void handBuiltPatchWithAllFourActions() {
    // Traced: "0123" is read in place and "ab" is a literal. A target copy from 4 then reads its
    // own output as it writes, giving "ababa". The source cursor goes to 7 for "789", then back 8
    // from 10 to 2 for "23". The target cursor goes from 9 back 8 to 1 for "123".
    const QByteArray target("0123abababa78923123");
    // An offset number's low bit is its sign and the rest its size, so "\x88" is +4 and "\x91" is
    // -8; source and target copies each keep their own cursor, starting at 0.
    const QByteArray body = QByteArray("BPS1") + "\x8A"  // source: 10 bytes
                            + "\x93"                     // target: 19 bytes
                            + "\x86" + "Varnel"          // metadata
                            + "\x8C"                     // SourceRead 4: "0123"
                            + "\x85" + "ab"              // TargetRead 2
                            + "\x93\x88"                 // TargetCopy 5 from +4 (4): "ababa"
                            + "\x8A\x8E"                 // SourceCopy 3 from +7 (7): "789"
                            + "\x86\x91"                 // SourceCopy 2 from -8 (2): "23"
                            + "\x8B\x91";                // TargetCopy 3 from -8 (1): "123"
    const QByteArray patch = Sealed(body, kDigits, target);
    const Result<BpsPatch> read = ReadBps(patch);
    QVERIFY2(read.ok(), qPrintable(read.message()));
    QCOMPARE(read->sourceSize, 10u);
    QCOMPARE(read->targetSize, 19u);
    QCOMPARE(read->metadata, QStringLiteral("Varnel"));
    const Result<QByteArray> made = ApplyBps(*read, kDigits);
    QVERIFY2(made.ok(), qPrintable(made.message()));
    QCOMPARE(*made, target);
  }

  void longMetadataIsKeptToItsFirstPages_data() {
    QTest::addColumn<QByteArray>("metadata");
    QTest::addColumn<qsizetype>("kept");
    // A page of exactly kBpsMetadataKept ASCII bytes; the rows put more bytes, or a multi-byte
    // UTF-8 character, at its end.
    const QByteArray page(kBpsMetadataKept, 'a');
    QTest::newRow("short") << QByteArray("Varnel") << qsizetype(6);
    QTest::newRow("exactly the bytes kept") << page << kBpsMetadataKept;
    QTest::newRow("a byte more") << page + "z" << kBpsMetadataKept;
    QTest::newRow("megabytes more") << page + QByteArray(3 << 20, 'z') << kBpsMetadataKept;
    // The two-byte character fills the last two kept bytes, so every kept byte stays.
    QTest::newRow("a character ending at the cut")
        << page.left(kBpsMetadataKept - 2) + "\xC3\xA9z" << kBpsMetadataKept;
    // The character starts at the last kept byte, so the cut moves back before it and one byte
    // fewer is kept.
    QTest::newRow("a two-byte character across the cut")
        << page.left(kBpsMetadataKept - 1) + "\xC3\xA9z" << kBpsMetadataKept - 1;
    // The same cut for a four-byte character: the kept bytes end before it.
    QTest::newRow("a four-byte character across the cut")
        << page.left(kBpsMetadataKept - 1) + "\xF0\x9F\x98\x80z" << kBpsMetadataKept - 1;
  }

  // Only the first bytes become text, never half a character, and the
  // rest is counted: a patch's metadata can be most of its 65 MiB.
  void longMetadataIsKeptToItsFirstPages() {
    QFETCH(QByteArray, metadata);
    QFETCH(qsizetype, kept);
    // Metadata, then a single SourceRead of 4 ("\x8C") to make the first four digits.
    const QByteArray patch =
        Sealed("BPS1" + Number(10) + Number(4) + Number(metadata.size()) + metadata + "\x8C", kDigits,
               kDigits.left(4));
    const Result<BpsPatch> read = ReadBps(patch);
    QVERIFY2(read.ok(), qPrintable(read.message()));
    QCOMPARE(read->metadata, QString::fromUtf8(metadata.left(kept)));
    // The left-out count is the bytes past the kept ones: 1 for "a byte more", 3 for the two-byte
    // character across the cut.
    QCOMPARE(read->metadataLeftOut, metadata.size() - kept);
    // Metadata, however long, does not change what the patch makes.
    QCOMPARE(*ApplyBps(*read, kDigits), kDigits.left(4));
  }

  void badPatchesAreRefusedInOneLine_data() {
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<QString>("reason");
    // A valid patch of one SourceRead of 4; several rows are this patch with one part spoiled.
    const QByteArray good = Sealed(Frame(4) + "\x8C", kDigits, kDigits.left(4));
    QTest::newRow("empty") << QByteArray() << "cut short";
    QTest::newRow("magic only") << QByteArray("BPS1") << "cut short";
    QTest::newRow("wrong magic") << QByteArray("UPS1").append(good.mid(4)) << "not a BPS patch";
    const QByteArray letters("abcdefghijklmnopqrst");
    // Number(4 * 19 + 1) is a TargetRead of 20 bytes, so cutting the patch in half ends it inside
    // the literal.
    const QByteArray longer = Sealed(Frame(20) + Number(4 * 19 + 1) + letters, kDigits, letters);
    QTest::newRow("cut in the middle") << longer.left(longer.size() / 2) << "its CRC32 is";
    QByteArray flipped = good;
    // Byte 5 is the target size: "\x84" becomes "\x85", and the patch no longer matches its own
    // CRC.
    flipped[5] = char(flipped[5] ^ 0x01);
    QTest::newRow("wrong patch CRC") << flipped << "its CRC32 is";
    // 0x4000001 is one byte over 64 MiB, which is 67108864 bytes.
    QTest::newRow("target over 64 MiB")
        << Sealed(Frame(0x4000001) + "\x8C", kDigits, kDigits) << "larger than the 67108864 bytes";
    QTest::newRow("source over 64 MiB")
        << Sealed(Frame(4, 0x4000001) + "\x8C", kDigits, kDigits) << "larger than the 67108864 bytes";
    // Claims 50 bytes of metadata where only the action and the CRCs follow.
    QTest::newRow("metadata past the end")
        << Sealed("BPS1" + Number(10) + Number(4) + Number(50) + "\x8C", kDigits, kDigits.left(4))
        << "runs past its end";
    // Eleven bytes without the end bit: too long for a 64-bit value.
    QTest::newRow("number never ends")
        << Sealed("BPS1" + QByteArray(11, '\x01') + "\x80", kDigits, kDigits) << "does not end";
    // "\x0C" lacks the end bit, so the number would run into the CRCs, which are not read as
    // actions.
    QTest::newRow("number cut by the CRCs")
        << Sealed(Frame(4) + "\x0C", kDigits, kDigits.left(4)) << "cut short";
    // "\x8D" is a TargetRead of 4 with only two bytes before the CRCs.
    QTest::newRow("literal cut by the CRCs")
        << Sealed(Frame(4) + "\x8D" + "ab", kDigits, "abcd") << "cut short";
    // "\x90" is a SourceRead of 5 into a 4-byte target.
    QTest::newRow("past the target") << Sealed(Frame(4) + "\x90", kDigits, kDigits.left(5))
                                     << "outside the target";
    // "\xAC" is a SourceRead of 12: the target has room for it, the 10-byte source does not.
    QTest::newRow("read past the source")
        << Sealed(Frame(12) + "\xAC", kDigits, kDigits + "xy") << "outside the source";
    // A SourceCopy of 2 from offset -1 ("\x83"), before the start.
    QTest::newRow("copy before the source")
        << Sealed(Frame(2) + "\x86\x83", kDigits, "01") << "outside the source";
    // A SourceCopy of 3 from +8: bytes 8 to 10 of a 10-byte source.
    QTest::newRow("copy past the source")
        << Sealed(Frame(3) + "\x8A\x90", kDigits, "890") << "outside the source";
    // One byte is read, then a TargetCopy of 3 from +2, where only byte 0 exists.
    QTest::newRow("copy of unwritten target")
        << Sealed(Frame(4) + "\x80\x8B\x84", kDigits, "0000") << "not yet written";
    // The actions make 4 bytes of a 5-byte target.
    QTest::newRow("target left short")
        << Sealed(Frame(5) + "\x8C", kDigits, kDigits.left(5)) << "make 4 of the target's 5 bytes";
    // The actions are right, but the target CRC was taken of "0124".
    QTest::newRow("wrong target CRC") << Sealed(Frame(4) + "\x8C", kDigits, "0124") << "the patch expects";
    // The source CRC was taken of another ten bytes.
    QTest::newRow("another source") << Sealed(Frame(4) + "\x8C", "9876543210", kDigits.left(4))
                                    << "for another image";
  }
  void badPatchesAreRefusedInOneLine() {
    QFETCH(QByteArray, patch);
    QFETCH(QString, reason);
    const Result<QByteArray> made = Applied(patch, kDigits);
    QVERIFY(!made.ok());
    QVERIFY2(made.message().contains(reason), qPrintable(made.message()));
    QVERIFY(!made.message().contains(QLatin1Char('\n')));
  }

  // Exactly 64 MiB passes the size check, so the refusal comes later, from the result falling
  // short.
  void aTargetOf64MiBIsTaken() {
    const Result<QByteArray> made = Applied(Sealed(Frame(0x4000000) + "\x8C", kDigits, "x"), kDigits);
    QVERIFY(!made.ok());
    QVERIFY2(made.message().contains("make 4 of the target's 67108864 bytes"), qPrintable(made.message()));
  }

  void roundTrips_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("target");
    const QByteArray image = PatternBytes(0x40000);
    QByteArray scattered = image;
    ScatterChanges(scattered, 0, 300, 11);
    QByteArray blocks = PatternBytes(0x400000);
    ChangeBlocks(blocks, 12);
    QByteArray inserted = image;
    inserted.insert(0x1234, NewBytes(777, 13));
    QByteArray removed = image;
    // Removes 0x3456 bytes at 0x2000.
    removed.remove(0x2000, 0x3456);
    QByteArray ends = image;
    ends[0] = '\0';
    ends[ends.size() - 1] = '\0';
    QTest::newRow("same") << image << image;
    QTest::newRow("scattered changes") << image << scattered;
    QTest::newRow("changed blocks") << PatternBytes(0x400000) << blocks;
    QTest::newRow("first and last byte") << image << ends;
    QTest::newRow("bytes inserted") << image << inserted;
    QTest::newRow("bytes removed") << image << removed;
    QTest::newRow("grown") << image << image + NewBytes(0x8000, 14);
    // Empty results and empty sources must round-trip too.
    QTest::newRow("to nothing") << image << QByteArray();
    QTest::newRow("from nothing") << QByteArray() << image;
    QTest::newRow("unrelated") << NewBytes(5000, 15) << NewBytes(6000, 16);
    QTest::newRow("one byte") << QByteArray("a") << QByteArray("b");
  }
  void roundTrips() {
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, target);
    // A non-ASCII metadata string checks that its UTF-8 survives the trip.
    const Result<QByteArray> patch = EncodeBps(source, target, QStringLiteral("Änderung"));
    QVERIFY2(patch.ok(), qPrintable(patch.message()));
    const Result<BpsPatch> read = ReadBps(*patch);
    QVERIFY2(read.ok(), qPrintable(read.message()));
    QCOMPARE(read->metadata, QStringLiteral("Änderung"));
    const Result<QByteArray> made = ApplyBps(*read, source);
    QVERIFY2(made.ok(), qPrintable(made.message()));
    QVERIFY(*made == target);
    // Never larger than the whole target as one literal.
    const qsizetype literal =
        target.isEmpty() ? 0 : Number(4 * (target.size() - 1) + 1).size() + target.size();
    // "Änderung" is 9 bytes in UTF-8, the Ä taking two.
    QVERIFY(patch->size() <=
            FrameSize(source, target) + QStringLiteral("Änderung").toUtf8().size() + literal);
  }

  // Runs of one value, moved data and repeated data cost a few bytes each,
  // whatever their length, through the copy actions.
  void copiesKeepPatchesSmall_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("largest");
    const QByteArray image = PatternBytes(0x100000);
    for (const qsizetype length : {qsizetype(0x100), qsizetype(0x10000)}) {
      const QString size = QString::number(length, 16);
      QByteArray run = image;
      // A run of one byte value is expected as a target copy (kind 3) that reads its own output.
      run.replace(0x8000, length, QByteArray(length, '\x5A'));
      QTest::addRow("run of 0x%s", qPrintable(size)) << run << 3 << 30;
      QByteArray moved = image;
      // Bytes from 0x9001 placed at 0x40000 are expected as a source copy (kind 2).
      moved.replace(0x40000, length, image.mid(0x9001, length));
      QTest::addRow("moved 0x%s", qPrintable(size)) << moved << 2 << 30;
      QByteArray repeated = image;
      // The new data appears twice: its first copy must be a literal, hence the bound of its
      // length plus 40, and the second can copy the first.
      const QByteArray fresh = NewBytes(length, 21);
      repeated.replace(0x20000, length, fresh);
      repeated.replace(0x60003, length, fresh);
      QTest::addRow("new data repeated, 0x%s", qPrintable(size)) << repeated << 3 << int(length) + 40;
    }
    QByteArray pattern = image;
    // A three-byte pattern repeated over 4096 bytes, expected as a target copy from three bytes
    // back.
    for (int i = 0; i < 0x1000; ++i) pattern[0x30000 + i] = "\x12\x34\x56"[i % 3];
    QTest::newRow("three-byte pattern") << pattern << 3 << 30;
  }
  void copiesKeepPatchesSmall() {
    QFETCH(QByteArray, target);
    QFETCH(int, kind);
    QFETCH(int, largest);
    const QByteArray source = PatternBytes(0x100000);
    const Result<QByteArray> patch = EncodeBps(source, target);
    QVERIFY(patch.ok());
    QVERIFY2(patch->size() - FrameSize(source, target) <= largest,
             qPrintable(QString::number(patch->size())));
    // At least 0x80 bytes must come from one action of the expected kind.
    QVERIFY(Uses(*patch, kind, 0x80));
    QCOMPARE(*Applied(*patch, source), target);
  }

  // A source over 1 MiB is hashed more sparsely, so that its index stays
  // small; a stretch moved anywhere in a 4 MiB image is still a copy from
  // 23 bytes on.
  void movedStretchesOfALargeImage_data() {
    QTest::addColumn<qsizetype>("length");
    QTest::newRow("23 bytes") << qsizetype(23);
    QTest::newRow("100 bytes") << qsizetype(100);
    QTest::newRow("32 KiB") << qsizetype(0x8000);
  }
  void movedStretchesOfALargeImage() {
    QFETCH(qsizetype, length);
    // 4 MiB of generated bytes under another seed; the only matches expected are the moved
    // stretches.
    const QByteArray source = NewBytes(0x400000, 51);
    QByteArray target = source;
    for (const qsizetype to : {0x12345, 0x1ABCDE, 0x3A0001})
      target.replace(to, length, source.mid((to + 0x1F0003) % 0x3F0000, length));
    const Result<QByteArray> patch = EncodeBps(source, target);
    QVERIFY(patch.ok());
    QVERIFY(Uses(*patch, 2, length));
    // Four stretches read in place and three copies, a few bytes each.
    QVERIFY2(patch->size() - FrameSize(source, target) <= 48, qPrintable(QString::number(patch->size())));
    QCOMPARE(*Applied(*patch, source), target);
  }

  void literalOnlyWhenNothingRepeats() {
    // Under two different seeds, the patch is expected to be exactly the frame plus one literal of
    // the whole target.
    const QByteArray source = NewBytes(0x10000, 31);
    const QByteArray target = NewBytes(0x10000, 32);
    const Result<QByteArray> patch = EncodeBps(source, target);
    QVERIFY(patch.ok());
    QCOMPARE(patch->size(),
             FrameSize(source, target) + Number(4 * (target.size() - 1) + 1).size() + target.size());
  }

  // What 2,000 changed bytes add to the patch of an unchanged 4 MiB image:
  // an unchanged stretch and a literal each, four bytes when the stretch
  // is under 4,129 bytes (its number then takes two).
  void scatteredChangesCostFourBytesEach_data() {
    QTest::addColumn<int>("scatter");
    QTest::addColumn<double>("largest");
    // Even spacing keeps every unchanged stretch within a two-byte number.
    QTest::newRow("even") << int(Scatter::Even) << 4.0;
    // Independent offsets leave one stretch in seven longer, at three bytes.
    QTest::newRow("uniform") << int(Scatter::Uniform) << 4.2;
  }
  void scatteredChangesCostFourBytesEach() {
    QFETCH(int, scatter);
    QFETCH(double, largest);
    const QByteArray source = PatternBytes(0x400000);
    QByteArray target = source;
    ScatterChanges(target, 0, 2000, 41, Scatter(scatter));
    // The patch of the unchanged image is the baseline, so only what the changes add is divided.
    const Result<QByteArray> unchanged = EncodeBps(source, source);
    const Result<QByteArray> patch = EncodeBps(source, target);
    QVERIFY(patch.ok() && unchanged.ok());
    // The added bytes are divided by ChangedRuns of the two images, giving a cost per changed run.
    const double perRun = double(patch->size() - unchanged->size()) / ChangedRuns(source, target);
    qInfo("%.3f bytes per changed run, %lld bytes in all", perRun, qlonglong(patch->size()));
    QVERIFY2(perRun <= largest, qPrintable(QString::number(perRun)));
    QCOMPARE(*Applied(*patch, source), target);
  }
};

QTEST_GUILESS_MAIN(TestBps)
#include "tst_bps.moc"
