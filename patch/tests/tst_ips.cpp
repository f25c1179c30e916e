// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "changed_images.h"
#include "ips_decoder.h"
#include "ips_encoder.h"
#include "ips_format.h"
#include "synthetic_image.h"

#include <QtTest>

#include <algorithm>

using namespace varnel;
using namespace varnel::testing;

namespace {

QByteArray Record(std::uint32_t offset, const QByteArray& bytes) {
  QByteArray record;
  record.append(char(offset >> 16)).append(char(offset >> 8)).append(char(offset));
  record.append(char(bytes.size() >> 8)).append(char(bytes.size()));
  return record + bytes;
}

QByteArray Run(std::uint32_t offset, std::uint16_t count, char fill) {
  return Record(offset, {}) + char(count >> 8) + char(count) + fill;
}

// `source` with the records written in, grown to the last one and cut
// where the patch says: the whole file taken as the patch's data.
Result<QByteArray> Patched(const QByteArray& patch, QByteArray source) {
  const Result<IpsPatch> read = ReadIps(patch);
  if (!read) return Fault{read.message()};
  qsizetype end = source.size();
  for (const IpsRecord& record : read->records) end = std::max<qsizetype>(end, record.offset + record.length);
  source.resize(end, '\0');
  WriteIpsRecords(*read, source, 0);
  return source;
}

}  // namespace

class TestIps : public QObject {
  Q_OBJECT

 private slots:
  void handBuiltPatch() {
    const QByteArray patch = "PATCH" + Record(2, "xyz") + Run(8, 4, 'Q') + Record(0, "A") + "EOF";
    const Result<QByteArray> made = Patched(patch, "0123456789");
    QVERIFY2(made.ok(), qPrintable(made.message()));
    QCOMPARE(*made, QByteArray("A1xyz567QQQQ"));
  }

  void sizeAfterTheEndMarkerCuts() {
    const Result<QByteArray> made =
        Patched("PATCH" + Record(1, "b") + "EOF" + QByteArray("\x00\x00\x03", 3), "0123456789");
    QVERIFY2(made.ok(), qPrintable(made.message()));
    QCOMPARE(*made, QByteArray("0b2"));
  }

  void badPatchesAreRefusedInOneLine_data() {
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QByteArray() << "without its end marker";
    QTest::newRow("wrong magic") << QByteArray("PITCH") + "EOF"
                                 << "not an IPS patch";
    QTest::newRow("no end marker") << "PATCH" + Record(1, "ab") << "without its end marker";
    QTest::newRow("record header cut") << QByteArray("PATCH\x00\x00\x01\x00", 9) << "runs past its end";
    QTest::newRow("record bytes cut") << ("PATCH" + Record(1, "abcd")).chopped(2) << "runs past its end";
    QTest::newRow("run cut") << ("PATCH" + Run(1, 9, 'z')).chopped(1) << "runs past its end";
    QTest::newRow("run of nothing") << "PATCH" + Run(1, 0, 'z') + "EOF"
                                    << "repeats its byte 0 times";
    QTest::newRow("bytes after the end") << "PATCH" + Record(1, "ab") + "EOF" + "xy"
                                         << "follow its end marker";
    // What a careless patcher leaves: a record at 0x454F46 reads as the end.
    QTest::newRow("record at EOF offset") << "PATCH" + Record(kIpsEofOffset, "ab") + "EOF"
                                          << "follow its end marker";
  }
  void badPatchesAreRefusedInOneLine() {
    QFETCH(QByteArray, patch);
    QFETCH(QString, reason);
    const Result<IpsPatch> read = ReadIps(patch);
    QVERIFY(!read.ok());
    QVERIFY2(read.message().contains(reason), qPrintable(read.message()));
    QVERIFY(!read.message().contains(QLatin1Char('\n')));
  }

  void roundTrips_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("target");
    const QByteArray image = PatternBytes(0x480000);
    QByteArray scattered = image;
    ScatterChanges(scattered, 0, 3000, 51);
    QByteArray blocks = image;
    ChangeBlocks(blocks, 52);
    QByteArray longRuns = image;
    longRuns.replace(0x10000, 0x30000, QByteArray(0x30000, '\0'));  // longer than one record
    longRuns.replace(0x50000, 0x12345, NewBytes(0x12345, 53));
    QByteArray ends = image;
    ends[0] = 'a';
    ends[ends.size() - 1] = 'z';
    QTest::newRow("same") << image << image;
    QTest::newRow("scattered") << image << scattered;
    QTest::newRow("blocks") << image << blocks;
    QTest::newRow("longer than a record") << image << longRuns;
    QTest::newRow("first and last byte") << image << ends;
    QTest::newRow("grown") << image << image + NewBytes(0x1000, 54) + QByteArray(0x100, '\x07');
    QTest::newRow("cut") << image << image.left(0x400000);
    QTest::newRow("cut and changed") << image << QByteArray(0x300000, 'c');
  }
  void roundTrips() {
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, target);
    const Result<QByteArray> patch = EncodeIps(source, target);
    QVERIFY2(patch.ok(), qPrintable(patch.message()));
    const Result<QByteArray> made = Patched(*patch, source);
    QVERIFY2(made.ok(), qPrintable(made.message()));
    QVERIFY(*made == target);
    const Result<IpsPatch> read = ReadIps(*patch);
    for (const IpsRecord& record : read->records) QVERIFY(record.length <= kIpsLongestRecord);
  }

  // However a change meets 0x454F46, no record starts there and the patch
  // still makes the target; offsets past a copier header (`base`) too.
  void noRecordStartsAtEof_data() {
    QTest::addColumn<qsizetype>("base");
    QTest::addColumn<qsizetype>("start");
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray source = PatternBytes(0x480000);
    const char before = source[kIpsEofOffset - 1];
    const auto eof = qsizetype(kIpsEofOffset);
    const auto plain = qsizetype(0);
    const auto header = qsizetype(0x200);
    QTest::newRow("one byte") << plain << eof << QByteArray("!");
    QTest::newRow("literal") << plain << eof << NewBytes(40, 61);
    QTest::newRow("run, byte before differs") << plain << eof << QByteArray(40, char(before ^ 1));
    QTest::newRow("run, byte before alike") << plain << eof << QByteArray(40, before);
    QTest::newRow("longest record") << plain << eof << NewBytes(kIpsLongestRecord, 62);
    QTest::newRow("longest run") << plain << eof << QByteArray(kIpsLongestRecord + 9, '\x22');
    QTest::newRow("after a longest record") << plain << eof - kIpsLongestRecord << NewBytes(0x10040, 63);
    QTest::newRow("one byte, past a header") << header << eof - header << QByteArray("!");
    QTest::newRow("run, past a header") << header << eof - header << QByteArray(40, '\x33');
  }
  void noRecordStartsAtEof() {
    QFETCH(qsizetype, base);
    QFETCH(qsizetype, start);
    QFETCH(QByteArray, bytes);
    const QByteArray source = PatternBytes(0x480000);
    QByteArray target = source;
    target.replace(start, bytes.size(), bytes);
    const Result<QByteArray> patch = EncodeIps(source, target, base);
    QVERIFY(patch.ok());
    const Result<IpsPatch> read = ReadIps(*patch);
    QVERIFY2(read.ok(), qPrintable(read.message()));
    for (const IpsRecord& record : read->records) QVERIFY(record.offset != kIpsEofOffset);
    // The bytes before `base` are the file's own, left as they are.
    const QByteArray header(base, 'H');
    QVERIFY(*Patched(*patch, header + source) == header + target);
  }

  // A run costs a record of eight bytes whatever its length; nearby changes
  // share one record.
  void runsAndNearbyChangesMakeFewerBytes_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<int>("size");
    const QByteArray source = PatternBytes(0x10000);
    QByteArray run = source;
    run.replace(0x100, 0x4000, QByteArray(0x4000, '\0'));
    QTest::newRow("run") << run << 5 + 8 + 3;
    for (const int zeros : {13, 14}) {
      QByteArray inLiteral = source;
      inLiteral.replace(0x100, 20, NewBytes(20, 71));
      inLiteral.replace(0x114, zeros, QByteArray(zeros, '\0'));
      inLiteral.replace(0x114 + zeros, 20, NewBytes(20, 72));
      // Thirteen cost as much as a run record and the literal's new header.
      QTest::addRow("%d zeros inside", zeros)
          << inLiteral << (zeros == 13 ? 5 + (5 + 53) + 3 : 5 + 25 + 8 + 25 + 3);
    }
    QByteArray twoClose = source;
    twoClose[0x200] = char(~twoClose[0x200]);
    twoClose[0x204] = char(~twoClose[0x204]);
    QTest::newRow("four bytes apart") << twoClose << 5 + (5 + 5) + 3;
    QByteArray twoApart = source;
    twoApart[0x200] = char(~twoApart[0x200]);
    twoApart[0x206] = char(~twoApart[0x206]);
    QTest::newRow("six bytes apart") << twoApart << 5 + 2 * (5 + 1) + 3;
  }
  void runsAndNearbyChangesMakeFewerBytes() {
    QFETCH(QByteArray, target);
    QFETCH(int, size);
    const QByteArray source = PatternBytes(0x10000);
    const Result<QByteArray> patch = EncodeIps(source, target);
    QVERIFY(patch.ok());
    QCOMPARE(patch->size(), size);
    QVERIFY(*Patched(*patch, source) == target);
  }

  void sixteenMiBIsTheLimit_data() {
    QTest::addColumn<qsizetype>("base");
    QTest::addColumn<qsizetype>("sourceSize");
    QTest::addColumn<qsizetype>("targetSize");
    QTest::addColumn<qsizetype>("changedAt");
    QTest::addColumn<bool>("made");
    const auto none = qsizetype(-1);
    const auto plain = qsizetype(0);
    const auto header = qsizetype(0x200);
    QTest::newRow("last byte below") << plain << qsizetype(0x1000100) << qsizetype(0x1000100)
                                     << qsizetype(0xFFFFFF) << true;
    QTest::newRow("first byte past") << plain << qsizetype(0x1000100) << qsizetype(0x1000100)
                                     << qsizetype(0x1000000) << false;
    QTest::newRow("grown to 16 MiB") << plain << qsizetype(0xFFFF00) << qsizetype(0x1000000) << none << true;
    QTest::newRow("grown past") << plain << qsizetype(0xFFFF00) << qsizetype(0x1000001) << none << false;
    QTest::newRow("cut below 16 MiB") << plain << qsizetype(0x1000100) << qsizetype(0xFFFFFF) << none << true;
    QTest::newRow("cut to 16 MiB") << plain << qsizetype(0x1000100) << qsizetype(0x1000000) << none << false;
    // Past a copier header the limit comes 0x200 bytes sooner.
    QTest::newRow("last byte below, past a header")
        << header << qsizetype(0x1000100) << qsizetype(0x1000100) << qsizetype(0xFFFDFF) << true;
    QTest::newRow("first byte past, past a header")
        << header << qsizetype(0x1000100) << qsizetype(0x1000100) << qsizetype(0xFFFE00) << false;
  }
  void sixteenMiBIsTheLimit() {
    QFETCH(qsizetype, base);
    QFETCH(qsizetype, sourceSize);
    QFETCH(qsizetype, targetSize);
    QFETCH(qsizetype, changedAt);
    QFETCH(bool, made);
    const QByteArray source(sourceSize, 'a');
    QByteArray target = source;
    target.resize(targetSize, 'a');
    if (changedAt >= 0) target[changedAt] = 'b';
    const Result<QByteArray> patch = EncodeIps(source, target, base);
    QCOMPARE(patch.ok(), made);
    if (made) {
      const QByteArray header(base, 'H');
      QVERIFY(*Patched(*patch, header + source) == header + target);
    } else {
      QVERIFY2(patch.message().contains("16 MiB"), qPrintable(patch.message()));
    }
  }
};

QTEST_GUILESS_MAIN(TestIps)
#include "tst_ips.moc"
