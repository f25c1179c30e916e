// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// varnel-tool's patch and header commands on whole temporary images: what
// they write is compared with the whole file expected, and what they refuse
// leaves every file as it was.
#include "tool_run.h"

#include "bps_bytes.h"
#include "bps_number.h"
#include "changed_images.h"
#include "copier_header.h"
#include "crc32.h"
#include "kill_points.h"
#include "patch_view.h"
#include "record_table.h"
#include "rom_header.h"
#include "synthetic_image.h"
#include "table_sheets.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include <optional>

using namespace varnel;
using namespace varnel::testing;

// QTest::addColumn and QFETCH of HeaderKind and PatchFormat need both enum types known to Qt's
// meta-type system; without these declarations the data-driven tests below would not compile.
Q_DECLARE_METATYPE(varnel::HeaderKind)
Q_DECLARE_METATYPE(varnel::PatchFormat)

namespace {

// Reads a whole file. A file that cannot be opened gives an empty array, so a missing file and an
// empty one compare alike; checks that a file must not exist use QFile::exists instead.
QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the file's contents. On failure QVERIFY and QCOMPARE return from this helper only: the
// failure is recorded, but the calling test goes on.
void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

// The synthetic image with its copier header, North American header and all.
const QByteArray& Headered() {
  // Built once, on first use, and shared by every test. Callers copy it before changing bytes. Its
  // game data is 4194304 bytes (0x400000), as a refusal row below spells out, so with the
  // 0x200-byte copier header the whole image is 0x400200 bytes.
  static const QByteArray image = PatternBytes(kSyntheticImageSize);
  return image;
}
// CopierHeaderLength judges the header from the size alone. A headerless image of whole 32 KiB
// banks comes back whole, so GameOf gives the same game data for either kind of image.
QByteArray GameOf(const QByteArray& image) { return image.mid(CopierHeaderLength(image.size())); }
// `game` as an image of `kind`, behind the synthetic image's copier header.
QByteArray OfKind(const QByteArray& game, HeaderKind kind) {
  // Puts back the first kCopierHeaderSize bytes of the shared headered image, so every headered
  // image built here carries that one header; for HeaderKind::None the game data is returned as
  // given.
  return kind == HeaderKind::Copier ? Headered().left(kCopierHeaderSize) + game : game;
}

// BPS as its published description spells it, for patches no encoder makes.
QByteArray Frame(std::uint64_t sourceSize, std::uint64_t targetSize) {
  // The frame is the magic, then the source size, the target size and a metadata length of 0, each
  // in the variable-length form Number writes. Callers append actions and then pass the result to
  // Sealed.
  return "BPS1" + Number(sourceSize) + Number(targetSize) + Number(0);
}
// An action: ((length - 1) << 2) | kind, kind 0 source read ... 3 target copy.
QByteArray Action(std::uint64_t length, int kind) {
  // Packs the length minus one above the two kind bits: Action(4, 0) gives ((4 - 1) << 2) | 0 =
  // 12, a source read of 4 bytes. Lengths start at 1, so callers never pass 0.
  return Number(((length - 1) << 2) | std::uint64_t(kind));
}

// Lets data rows build a QStringList from plain string literals in one call.
QStringList Args(std::initializer_list<QString> words) { return QStringList(words); }

// Most significant byte first: BigEndian(0x1234, 3) gives 0x00, 0x12, 0x34. Bits above `width`
// bytes are dropped, so a 3-byte field holds offsets up to 0xFFFFFF only.
QByteArray BigEndian(qint64 value, int width) {
  QByteArray bytes;
  for (int i = width - 1; i >= 0; --i) bytes.append(char((value >> (8 * i)) & 0xFF));
  return bytes;
}

// IPS as its public description spells it, written here rather than by the
// code under test: "PATCH", records of a 3-byte big-endian file offset, a
// 2-byte size and the bytes, "EOF". One record per changed stretch of two
// files of one size, at their own offsets.
QByteArray IpsOf(const QByteArray& before, const QByteArray& after) {
  // `before` must be at least as long as `after`, because bytes are compared at the same index.
  // Example: before "ABCD" and after "AXYD" give "PATCH", offset 00 00 01, size 00 02, "XY", then
  // "EOF". No run records are made.
  QByteArray patch = "PATCH";
  for (qsizetype at = 0; at < after.size();) {
    if (before[at] == after[at]) {
      ++at;
      continue;
    }
    // A stretch ends at the first equal byte or after 0xFFFF bytes, the most a 2-byte size holds;
    // a longer stretch goes on in the next record from where this one stops.
    qsizetype end = at;
    while (end < after.size() && end - at < 0xFFFF && before[end] != after[end]) ++end;
    patch += BigEndian(at, 3) + BigEndian(end - at, 2) + after.mid(at, end - at);
    at = end;
  }
  return patch + "EOF";
}

// An IPS applier from the same description: each record's bytes at its
// file offset, growing the file if need be; a size of 0 makes a run, a
// 2-byte count and the byte; after "EOF", an optional 3-byte size to cut
// to. nullopt for a patch it cannot read.
std::optional<QByteArray> AppliedIps(const QByteArray& patch, QByteArray file) {
  // Reading starts past the 5-byte "PATCH". `number` reads `width` big-endian bytes and moves `at`
  // past them, so each read below is preceded by a check that enough bytes remain.
  qsizetype at = 5;
  const auto number = [&](int width) {
    qint64 value = 0;
    for (int i = 0; i < width; ++i) value = (value << 8) | std::uint8_t(patch[at++]);
    return value;
  };
  if (!patch.startsWith("PATCH")) return std::nullopt;
  for (;;) {
    // Each pass needs at least 3 bytes, for either "EOF" or the next offset; fewer means the patch
    // was cut short.
    if (patch.size() - at < 3) return std::nullopt;
    if (patch.mid(at, 3) == "EOF") break;
    // A record header is a 3-byte offset and a 2-byte size, 5 bytes in all.
    if (patch.size() - at < 5) return std::nullopt;
    const qint64 offset = number(3);
    qint64 size = number(2);
    QByteArray bytes;
    // A size of 0 marks a run: a 2-byte count, then one byte repeated that many times; 00 04 41
    // gives "AAAA". The check asks for those 3 bytes.
    if (size == 0) {
      if (patch.size() - at < 3) return std::nullopt;
      size = number(2);
      bytes = QByteArray(size, patch[at++]);
    } else {
      // A plain record needs all `size` of its bytes present.
      if (patch.size() - at < size) return std::nullopt;
      bytes = patch.mid(at, size);
      at += size;
    }
    // A record may start past the current end: the file grows with zero bytes first, so replace
    // always has the room it writes.
    if (file.size() < offset + size) file.resize(offset + size, '\0');
    file.replace(offset, size, bytes);
  }
  // Steps over "EOF". What follows is either nothing or exactly a 3-byte size to cut the file to;
  // any other tail makes the patch unreadable.
  at += 3;
  if (patch.size() - at == 3) {
    // QByteArray::truncate only shortens, so a size at or past the current length leaves the file
    // as it is.
    file.truncate(number(3));
  } else if (patch.size() != at) {
    return std::nullopt;
  }
  return file;
}

// "game.smc: 1,234 bytes changed", as patch apply reports what it wrote.
QString ChangedLine(const QString& path, qsizetype count) {
  // The count is grouped with English separators whatever the system's locale, 1234 giving
  // "1,234"; a single change reads "byte".
  return QStringLiteral("%1: %2 %3 changed\n")
      .arg(path, QLocale(QLocale::English).toString(qint64(count)),
           count == 1 ? QStringLiteral("byte") : QStringLiteral("bytes"));
}

}  // namespace

// Each private slot is a test QtTest runs in declaration order, and each _data slot fills the rows
// its namesake runs once per row. All tests share one temporary folder, so each removes or
// rewrites the files it checks before running the tool.
class TestToolPatch : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  // Counts applies so that each one writes to a file name not used before in this run.
  int applied_ = 0;
  // Every file a test names lives in the one temporary folder, kept for the whole run.
  QString path(const QString& name) const { return dir_.filePath(name); }

  // Changes as the tool makes them: values imported into table fields.
  void importChanges(const QString& image) {
    // Sets hp and exp of enemies 3 and 100 and the money field through the tool's own import, so
    // the bytes changed are the ones the tool writes. The two CSV files are rewritten on each
    // call.
    WriteAll(path(QStringLiteral("enemies.csv")), "index,hp,exp\n3,1200,77\n100,4321,9\n");
    WriteAll(path(QStringLiteral("money.csv")), "money\n12345\n");
    const Outcome imported = Run({QStringLiteral("import"), image, path(QStringLiteral("enemies.csv")),
                                  path(QStringLiteral("money.csv"))});
    // QVERIFY2 shows the tool's standard error when the import fails.
    QVERIFY2(imported.code == 0, qPrintable(imported.err));
  }

  // Applies `patch` to a copy of `image` both ways, -o and --in-place, and
  // checks each result against `expected`.
  void applyBothWays(const QString& patch, const QByteArray& image, const QByteArray& expected,
                     const QStringList& options = {}) {
    // A new name each time: a process backs an image up before its first write only.
    const QString target = path(QStringLiteral("target-%1.smc").arg(++applied_));
    // Removed first, so a file left by an earlier call cannot pass the comparison below.
    const QString output = path(QStringLiteral("output.smc"));
    QFile::remove(output);
    WriteAll(target, image);
    // The -o run comes first: it must leave `target` as it was, and the in-place run after it
    // changes `target`.
    const Outcome out = Run(QStringList{QStringLiteral("patch"), QStringLiteral("apply"), patch, target,
                                        QStringLiteral("-o"), output} +
                            options);
    QVERIFY2(out.code == 0, qPrintable(out.err));
    QCOMPARE(ReadAll(output), expected);
    QCOMPARE(ReadAll(target), image);
    // The count the tool must report is the number of positions where the image and the expected
    // result differ.
    const qsizetype changed = DiffOffsets(image, expected).size();
    QCOMPARE(out.out, ChangedLine(output, changed));

    // The same patch and options again, now written over `target` itself.
    const Outcome inPlace = Run(QStringList{QStringLiteral("patch"), QStringLiteral("apply"), patch, target,
                                            QStringLiteral("--in-place")} +
                                options);
    QVERIFY2(inPlace.code == 0, qPrintable(inPlace.err));
    QCOMPARE(ReadAll(target), expected);
    // The backup holds the image as it was before this in-place write.
    QCOMPARE(ReadAll(target + QStringLiteral(".bak")), image);
    QCOMPARE(inPlace.out, ChangedLine(target, changed));
  }

  // A hack and a fix on top of it, as files in the test's folder: the
  // clean image, the hacked one, the fixed one, the patch that makes each
  // from the one before, of the formats asked for, each a scatter of
  // `changes` bytes.
  struct Stages {
    // The three images as bytes, kept to compare the tool's output against.
    QByteArray clean, hacked, fixed;
    // Paths of the two patches: `first` turns the clean image into the hacked one, `second` turns
    // the hacked one into the final stage.
    QString first, second;
  };
  // Seeds 11 and 12 give the two stages different scatters. Both start past the copier header, so
  // all three stages share the header.
  Stages makeStages(bool firstIps, bool secondIps, HeaderKind kind, int changes = 300) {
    Stages stages;
    stages.clean = OfKind(GameOf(Headered()), kind);
    const qsizetype header = CopierHeaderLength(stages.clean.size());
    stages.hacked = stages.clean;
    ScatterChanges(stages.hacked, header, changes, 11);
    stages.fixed = stages.hacked;
    ScatterChanges(stages.fixed, header, changes, 12);
    const QString clean = path(QStringLiteral("stage-clean.smc"));
    const QString hacked = path(QStringLiteral("stage-hacked.smc"));
    const QString fixed = path(QStringLiteral("stage-fixed.smc"));
    WriteAll(clean, stages.clean);
    WriteAll(hacked, stages.hacked);
    WriteAll(fixed, stages.fixed);
    // No --ips is passed to create: the extension alone picks IPS or BPS.
    stages.first = path(firstIps ? QStringLiteral("hack.ips") : QStringLiteral("hack.bps"));
    stages.second = path(secondIps ? QStringLiteral("fix.ips") : QStringLiteral("fix.bps"));
    // `create` runs the tool's own create with -o.
    const auto create = [](const QString& from, const QString& to, const QString& patch) {
      const Outcome created =
          Run({QStringLiteral("patch"), QStringLiteral("create"), from, to, QStringLiteral("-o"), patch});
      // A failed create is only logged here; a test using these stages then fails when its apply
      // cannot read the patch.
      if (created.code != 0) qWarning("%s", qPrintable(created.err));
    };
    create(clean, hacked, stages.first);
    create(hacked, fixed, stages.second);
    return stages;
  }

  // "hack.bps (patch 1 of 2): 300 bytes changed", then the whole run's line.
  static QStringList ChainLines(const Stages& stages, const QString& written) {
    // The first two lines count each stage's own changes as plain numbers, which is enough for the
    // few hundred changes of a stage; the last is the whole run's line, from clean to final,
    // trimmed of its newline to match outLines.
    return {QStringLiteral("%1 (patch 1 of 2): %2 bytes changed")
                .arg(stages.first)
                .arg(DiffOffsets(stages.clean, stages.hacked).size()),
            QStringLiteral("%1 (patch 2 of 2): %2 bytes changed")
                .arg(stages.second)
                .arg(DiffOffsets(stages.hacked, stages.fixed).size()),
            ChangedLine(written, DiffOffsets(stages.clean, stages.fixed).size()).trimmed()};
  }

 private slots:
  // Every test writes into dir_, so a folder that could not be made fails initTestCase, and QtTest
  // then runs no test.
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void roundTrip_data() {
    QTest::addColumn<bool>("ips");
    QTest::addColumn<HeaderKind>("originalKind");
    QTest::addColumn<HeaderKind>("modifiedKind");
    QTest::addColumn<bool>("editorChanges");
    QTest::addColumn<bool>("randomChanges");
    const auto copier = HeaderKind::Copier;
    const auto none = HeaderKind::None;
    for (const bool ips : {false, true}) {
      const char* format = ips ? "IPS" : "BPS";
      // Each format gets four rows: the same kind on both sides with tool-made or random changes,
      // and each mix of kinds with both kinds of change.
      QTest::addRow("%s headered, tool changes", format) << ips << copier << copier << true << false;
      QTest::addRow("%s headerless, random changes", format) << ips << none << none << false << true;
      QTest::addRow("%s headered original, headerless modified, both", format)
          << ips << copier << none << true << true;
      QTest::addRow("%s headerless original, headered modified, both", format)
          << ips << none << copier << true << true;
    }
  }

  // create then apply gives MODIFIED's game data in the header kind of the
  // image it is applied to, so exactly MODIFIED for an image of its kind;
  // a patch made from a headered original fits a headerless copy too (an
  // IPS patch, whose offsets are ORIGINAL's own, with the option naming
  // ORIGINAL's kind).
  void roundTrip() {
    QFETCH(bool, ips);
    QFETCH(HeaderKind, originalKind);
    QFETCH(HeaderKind, modifiedKind);
    QFETCH(bool, editorChanges);
    QFETCH(bool, randomChanges);
    const QString original = path(QStringLiteral("original.smc"));
    const QString modified = path(QStringLiteral("modified.smc"));
    // Both files start as the same game data and differ only in header kind.
    WriteAll(original, OfKind(GameOf(Headered()), originalKind));
    WriteAll(modified, OfKind(GameOf(Headered()), modifiedKind));
    // An earlier row's backup, of the other kind, would be no copy of this one.
    QFile::remove(modified + QStringLiteral(".bak"));
    // Import changes land in table fields through the tool.
    if (editorChanges) importChanges(modified);
    if (randomChanges) {
      QByteArray bytes = ReadAll(modified);
      const qsizetype header = CopierHeaderLength(bytes.size());
      // 500 scattered changes past the header, with seed 23, and then the first and last game
      // bytes, so the patch has to reach both ends of the game data.
      ScatterChanges(bytes, header, 500, 23);
      bytes[header] = char(~bytes[header]);           // the first byte of the game
      bytes[bytes.size() - 1] = char(~bytes.back());  // and the last
      WriteAll(modified, bytes);
    }
    const QByteArray modifiedGame = GameOf(ReadAll(modified));
    // Guards against an empty patch, with which the apply checks below would tell nothing.
    QVERIFY(modifiedGame != GameOf(Headered()));

    const QString patch = path(QStringLiteral("hack.patch"));
    QStringList create{
        QStringLiteral("patch"), QStringLiteral("create"), original, modified, QStringLiteral("-o"), patch};
    // Without --ips the name hack.patch gives BPS.
    if (ips) create << QStringLiteral("--ips");
    const Outcome created = Run(create);
    QVERIFY2(created.code == 0, qPrintable(created.err));
    // The magic at the start shows which format create wrote.
    QVERIFY(ReadAll(patch).startsWith(ips ? "PATCH" : "BPS1"));

    // The patch is applied to a clean image of each kind, whatever kinds it was made from.
    for (const HeaderKind kind : {HeaderKind::Copier, HeaderKind::None}) {
      const QByteArray expected = OfKind(modifiedGame, kind);
      // When the kinds match, the expected bytes are MODIFIED's file itself, header included,
      // because OfKind adds the same shared header MODIFIED was given.
      if (kind == modifiedKind) QCOMPARE(expected, ReadAll(modified));
      QStringList options;
      // BPS works on game data and needs no option. An IPS patch applied to an image of the other
      // kind is told ORIGINAL's kind: a patch from a headered original applied to a headerless
      // copy gets --headered.
      if (ips && kind != originalKind)
        options << (originalKind == HeaderKind::Copier ? QStringLiteral("--headered")
                                                       : QStringLiteral("--headerless"));
      applyBothWays(patch, OfKind(GameOf(Headered()), kind), expected, options);
    }
  }

  // Create with no --ips and the name hack.IPS, in capitals, must still write IPS.
  void ipsByItsFileName() {
    const QString original = path(QStringLiteral("original.smc"));
    const QString modified = path(QStringLiteral("modified.smc"));
    WriteAll(original, Headered());
    WriteAll(modified, Headered());
    importChanges(modified);
    const QString patch = path(QStringLiteral("hack.IPS"));
    QCOMPARE(Run({QStringLiteral("patch"), QStringLiteral("create"), original, modified, QStringLiteral("-o"),
                  patch})
                 .code,
             0);
    QVERIFY(ReadAll(patch).startsWith("PATCH"));
  }

  void badPatches_data() {
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<HeaderKind>("kind");
    const QByteArray game = GameOf(Headered());
    const auto size = std::uint64_t(game.size());
    // A well-formed patch: one source read of the whole game, so the target equals the source.
    // Each row below breaks one part of it.
    QByteArray good = Sealed(Frame(size, size) + Action(size, 0), game, game);
    QByteArray flipped = good;
    // One bit of the sealed patch is flipped after sealing, so its bytes no longer match the patch
    // CRC.
    flipped[6] = char(flipped[6] ^ 0x01);
    QByteArray other = game;
    // `other` differs from the game in one byte, so a patch sealed over it is made for an image
    // this one is not.
    other[0x1000] = char(~other[0x1000]);
    const QStringList plain;
    QTest::newRow("empty") << QByteArray() << plain << HeaderKind::Copier;
    // Only the four magic bytes are replaced; the rest is the good patch.
    QTest::newRow("wrong magic") << QByteArray("UPS1").append(good.mid(4)) << plain << HeaderKind::Copier;
    // The last 3 bytes of the sealed patch are dropped.
    QTest::newRow("cut short") << good.left(good.size() - 3) << plain << HeaderKind::Copier;
    QTest::newRow("wrong patch CRC") << flipped << plain << HeaderKind::Copier;
    QTest::newRow("made for another image")
        << Sealed(Frame(size, size) + Action(size, 0), other, other) << plain << HeaderKind::Copier;
    // The frame claims one byte more of source than the image's game data holds.
    QTest::newRow("source size that does not fit")
        << Sealed(Frame(size + 1, size) + Action(size, 0), game, game) << plain << HeaderKind::Copier;
    // Eleven BPS number bytes with the high bit clear keep the first number going past the 64 bits
    // a size holds.
    QTest::newRow("number that does not end")
        << Sealed("BPS1" + QByteArray(11, '\x01') + "\x80", game, game) << plain << HeaderKind::Copier;
    // A source read of 5 bytes into a target the frame sizes at 4.
    QTest::newRow("action past the end of the target")
        << Sealed(Frame(size, 4) + Action(5, 0), game, game.left(5)) << plain << HeaderKind::Copier;
    // The frame asks for 5 target bytes; the single action writes 4.
    QTest::newRow("target left short")
        << Sealed(Frame(size, 5) + Action(4, 0), game, game.left(5)) << plain << HeaderKind::Copier;
    // 0x4000001 is one byte over 64 MiB; a single 1-byte action follows.
    QTest::newRow("target over 64 MiB")
        << Sealed(Frame(size, 0x4000001) + Action(1, 0), game, game) << plain << HeaderKind::Copier;
    // After "PATCH", the offset 0x001000 and then only one of the size's two bytes.
    QTest::newRow("IPS cut short") << QByteArray("PATCH\x00\x10\x00\x00", 9) << plain << HeaderKind::Copier;
    // Offset 0x4001FF and 4 bytes end at 0x400203, past the 0x400200 bytes of the headered image.
    QTest::newRow("IPS past the end")
        << QByteArray("PATCH\x40\x01\xFF\x00\x04wxyzEOF", 16) << plain << HeaderKind::Copier;
    // Read as a headered image's offsets, it lands before a headerless one's game data.
    QTest::newRow("IPS before the game data")
        << QByteArray("PATCH\x00\x01\x00\x00\x01zEOF", 14) << QStringList{QStringLiteral("--headered")}
        << HeaderKind::None;
    // Offset 0x3FFFFF and 4 bytes end at 0x400003, past a headerless image's 0x400000 bytes. In
    // the row before this one, offset 0x100 read as headered lies inside the 0x200-byte header, so
    // on a headerless image it would land in no game data.
    QTest::newRow("IPS past the end, headerless")
        << QByteArray("PATCH\x3F\xFF\xFF\x00\x04wxyzEOF", 16) << plain << HeaderKind::None;
    // Naming both header kinds at once is refused whatever the patch holds.
    QTest::newRow("IPS read for both kinds")
        << QByteArray("PATCH\x00\x10\x00\x00\x01zEOF", 14)
        << QStringList{QStringLiteral("--headered"), QStringLiteral("--headerless")} << HeaderKind::Copier;
  }

  // Each is refused, one line, exit 2, and nothing is written: no output,
  // the image as it was, no backup.
  void badPatches() {
    QFETCH(QByteArray, patch);
    QFETCH(QStringList, options);
    QFETCH(HeaderKind, kind);
    const QString image = path(QStringLiteral("bad-target.smc"));
    const QString patchFile = path(QStringLiteral("bad.patch"));
    const QString output = path(QStringLiteral("bad-output.smc"));
    // A clean image of the row's kind.
    const QByteArray bytes = OfKind(GameOf(Headered()), kind);
    WriteAll(image, bytes);
    WriteAll(patchFile, patch);
    QFile::remove(output);
    // Any backup left by an earlier row is removed, so the check below sees only what these runs
    // do.
    QFile::remove(image + QStringLiteral(".bak"));
    // Apply with -o, apply in place, and show: each of the three must refuse the same patch with
    // the same options.
    const QList<QStringList> runs{
        QStringList{QStringLiteral("patch"), QStringLiteral("apply"), patchFile, image, QStringLiteral("-o"),
                    output} +
            options,
        QStringList{QStringLiteral("patch"), QStringLiteral("apply"), patchFile, image,
                    QStringLiteral("--in-place")} +
            options,
        QStringList{QStringLiteral("patch"), QStringLiteral("show"), patchFile, image} + options,
    };
    for (const QStringList& run : runs) {
      const Outcome refused = Run(run);
      QCOMPARE(refused.code, 2);
      QCOMPARE(refused.errLines().size(), 1);
      // The one error line begins with the program and subcommand it came from.
      QVERIFY2(refused.err.startsWith(QStringLiteral("varnel-tool patch ")), qPrintable(refused.err));
      QVERIFY(refused.out.isEmpty());
    }
    // These checks come after all three runs, so a file written by any of them fails the row.
    QVERIFY(!QFile::exists(output));
    QVERIFY(!QFile::exists(image + QStringLiteral(".bak")));
    QVERIFY(!QFile::exists(image + QStringLiteral("-journal")));
    QVERIFY(ReadAll(image) == bytes);
  }

  // Our IPS patches read as every patcher reads them: records at ORIGINAL's
  // file offsets. Applied by an applier written from the format's
  // description to a copy of ORIGINAL, a patch gives MODIFIED's game data
  // behind ORIGINAL's own header: MODIFIED itself when the kinds and
  // headers agree.
  void ourIpsAppliedByAnotherPatcher_data() {
    QTest::addColumn<HeaderKind>("originalKind");
    QTest::addColumn<HeaderKind>("modifiedKind");
    QTest::addColumn<bool>("otherHeader");
    const auto copier = HeaderKind::Copier;
    const auto none = HeaderKind::None;
    // With matching kinds and no other header, the outside applier must give MODIFIED's file byte
    // for byte.
    QTest::newRow("headered") << copier << copier << false;
    QTest::newRow("headerless") << none << none << false;
    QTest::newRow("headered original, headerless modified") << copier << none << false;
    QTest::newRow("headerless original, headered modified") << none << copier << false;
    // Copier headers are no game data: their bytes never become records.
    QTest::newRow("headered, another copier header") << copier << copier << true;
  }
  void ourIpsAppliedByAnotherPatcher() {
    QFETCH(HeaderKind, originalKind);
    QFETCH(HeaderKind, modifiedKind);
    QFETCH(bool, otherHeader);
    const QString original = path(QStringLiteral("their-original.smc"));
    const QString modified = path(QStringLiteral("their-modified.smc"));
    // `originalBytes` is what the outside applier starts from, as a patcher would start from
    // ORIGINAL's file.
    const QByteArray originalBytes = OfKind(GameOf(Headered()), originalKind);
    WriteAll(original, originalBytes);
    WriteAll(modified, OfKind(GameOf(Headered()), modifiedKind));
    QFile::remove(modified + QStringLiteral(".bak"));
    // The tool's import first, then more changes on top of it.
    importChanges(modified);
    QByteArray bytes = ReadAll(modified);
    const qsizetype header = CopierHeaderLength(bytes.size());
    // A scatter with seed 41 past the header; then ChangeBlocks with seed 42 on the game data
    // alone, written back behind the header, so the patch needs records for filled blocks too.
    ScatterChanges(bytes, header, 300, 41);
    // Filled blocks: run records too.
    QByteArray game = bytes.mid(header);
    ChangeBlocks(game, 42);
    bytes.replace(header, game.size(), game);
    // A new copier header for the same game size replaces MODIFIED's, so the header bytes may
    // differ from ORIGINAL's while the header's length stays the same.
    if (otherHeader) bytes.replace(0, header, NewCopierHeader(game.size()));
    WriteAll(modified, bytes);

    const QString patch = path(QStringLiteral("ours.ips"));
    const Outcome created = Run(
        {QStringLiteral("patch"), QStringLiteral("create"), original, modified, QStringLiteral("-o"), patch});
    QVERIFY2(created.code == 0, qPrintable(created.err));
    // The applier above reads the patch, starting from ORIGINAL's file bytes; the tool only writes
    // it.
    const std::optional<QByteArray> applied = AppliedIps(ReadAll(patch), originalBytes);
    QVERIFY(applied.has_value());
    // Whatever MODIFIED's header, the result is MODIFIED's game data behind ORIGINAL's header,
    // since ORIGINAL's header is the shared one that OfKind adds.
    QVERIFY(*applied == OfKind(game, originalKind));
    // Only when the kinds match and the header was not replaced is MODIFIED's whole file the
    // expected result.
    if (originalKind == modifiedKind && !otherHeader) QVERIFY(*applied == bytes);
  }

  // An IPS patch another patcher made on headered files counts the copier
  // header. Applied to a headered image it gives the fields it was made
  // for; to the same image stripped it would land 0x200 off, so it is
  // refused, naming the option, nothing written (no output, the image
  // whole as it was, no backup, no journal) until that option is given.
  void theirIpsAppliedHere_data() {
    QTest::addColumn<HeaderKind>("kind");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("headered image") << HeaderKind::Copier << QStringList() << QString();
    QTest::newRow("headered image, --headered")
        << HeaderKind::Copier << QStringList{QStringLiteral("--headered")} << QString();
    // Only a stripped image given no option is refused, and the refusal ends by naming the option
    // to give.
    QTest::newRow("stripped image") << HeaderKind::None << QStringList() << "apply it with --headered.";
    QTest::newRow("stripped image, --headered")
        << HeaderKind::None << QStringList{QStringLiteral("--headered")} << QString();
  }
  void theirIpsAppliedHere() {
    QFETCH(HeaderKind, kind);
    QFETCH(QStringList, options);
    QFETCH(QString, refusal);
    // The fields as the tool writes them, its checksum kept right; the
    // patch made here from the two headered files.
    const QString modified = path(QStringLiteral("fields.smc"));
    // The headered image, with its old backup removed before the import writes it.
    WriteAll(modified, Headered());
    QFile::remove(modified + QStringLiteral(".bak"));
    importChanges(modified);
    const QByteArray wanted = ReadAll(modified);
    const QString patch = path(QStringLiteral("theirs.ips"));
    // IpsOf counts the copier header in its offsets, as a patcher working on the two headered
    // files would.
    WriteAll(patch, IpsOf(Headered(), wanted));
    // A record at kCopierHeaderSize + 0xFFDC proves the offsets include the header.
    QVERIFY(ReadAll(patch).contains(BigEndian(kCopierHeaderSize + 0xFFDC, 3)));  // the checksum words

    const QByteArray image = OfKind(GameOf(Headered()), kind);
    // The tool's fields in the image's own header kind.
    const QByteArray expected = OfKind(GameOf(wanted), kind);
    // --headered is the only option any row gives, so a headered image or any option means
    // headered offsets.
    const QString word = kind == HeaderKind::Copier || !options.isEmpty() ? QStringLiteral("headered")
                                                                          : QStringLiteral("headerless");
    const QString target = path(QStringLiteral("their-target.smc"));
    WriteAll(target, image);
    const QStringList show =
        QStringList{QStringLiteral("patch"), QStringLiteral("show"), patch, target} + options;
    QList<QStringList> reads{show};
    // diff is run without options here, so it joins the reads only for rows that give none.
    if (options.isEmpty()) reads << QStringList{QStringLiteral("diff"), target, patch};
    if (refusal.isEmpty()) {
      applyBothWays(patch, image, expected, options);
      for (const QStringList& read : reads) {
        const Outcome shown = Run(read);
        // Exit code 1 means the read found changes.
        QCOMPARE(shown.code, 1);
        // A headered read gives "IPS offsets read as file offsets of a headered image (0x200 is
        // game byte 0)"; a headerless one ends in "(0 is game byte 0)".
        QVERIFY2(shown.outLines().contains(
                     QStringLiteral("IPS offsets read as file offsets of a %1 image (%2 is game byte 0)")
                         .arg(word, word == QStringLiteral("headered") ? QStringLiteral("0x200")
                                                                       : QStringLiteral("0"))),
                 qPrintable(shown.out));
        // The enemies line for record 3 shows the hp imported above landed in the field it was
        // made for.
        QVERIFY2(shown.out.contains(QStringLiteral("enemies 3 Gato hp:")), qPrintable(shown.out));
      }
      const Outcome json = Run(show + QStringList{QStringLiteral("--json")});
      // The JSON form reports the same reading of the offsets under "ips_offsets".
      QVERIFY2(json.out.contains(QStringLiteral("\"ips_offsets\": \"%1\"").arg(word)), qPrintable(json.out));
      return;
    }
    const QString output = path(QStringLiteral("their-output.smc"));
    QFile::remove(output);
    QFile::remove(target + QStringLiteral(".bak"));
    // Both applies and every read of this row must refuse.
    const QList<QStringList> runs =
        QList<QStringList>{QStringList{QStringLiteral("patch"), QStringLiteral("apply"), patch, target,
                                       QStringLiteral("-o"), output},
                           QStringList{QStringLiteral("patch"), QStringLiteral("apply"), patch, target,
                                       QStringLiteral("--in-place")}} +
        reads;
    for (const QStringList& run : runs) {
      const Outcome refused = Run(run);
      QCOMPARE(refused.code, 2);
      QCOMPARE(refused.errLines().size(), 1);
      // The refusal's last words are the row's sentence, which names the option.
      QVERIFY2(refused.err.trimmed().endsWith(refusal), qPrintable(refused.err));
      QVERIFY(refused.out.isEmpty());
      // Each run is checked before the next one, so whichever run writes something fails at that
      // point.
      QVERIFY(ReadAll(target) == image);
      QVERIFY(!QFile::exists(output));
      QVERIFY(!QFile::exists(target + QStringLiteral(".bak")));
      QVERIFY(!QFile::exists(target + QStringLiteral("-journal")));
    }
  }

  // A size after "EOF" that would cut the image is refused alike by apply
  // -o, apply --in-place, show and diff: an image is never cut.
  void ipsCutIsRefusedEverywhere() {
    const QString image = path(QStringLiteral("uncut.smc"));
    const QString patch = path(QStringLiteral("cut.ips"));
    const QString output = path(QStringLiteral("cut-output.smc"));
    WriteAll(image, Headered());
    // After "PATCH" and "EOF", the 3-byte size 0x000300 asks to cut the 0x400200-byte image to 768
    // bytes.
    WriteAll(patch, QByteArray("PATCHEOF\x00\x03\x00", 11));
    QFile::remove(output);
    QFile::remove(image + QStringLiteral(".bak"));
    // The same patch reaches the tool through four commands.
    const QList<QStringList> runs{
        {QStringLiteral("patch"), QStringLiteral("apply"), patch, image, QStringLiteral("-o"), output},
        {QStringLiteral("patch"), QStringLiteral("apply"), patch, image, QStringLiteral("--in-place")},
        {QStringLiteral("patch"), QStringLiteral("show"), patch, image},
        {QStringLiteral("diff"), image, patch},
    };
    for (const QStringList& run : runs) {
      const Outcome refused = Run(run);
      QCOMPARE(refused.code, 2);
      QCOMPARE(refused.errLines().size(), 1);
      // Every command gives the same reason for refusing.
      QVERIFY2(refused.err.contains(QStringLiteral("an image is never cut")), qPrintable(refused.err));
      QVERIFY(!QFile::exists(output));
      QVERIFY(!QFile::exists(image + QStringLiteral(".bak")));
      // The image is checked after each run, not only at the end.
      QVERIFY(ReadAll(image) == Headered());
    }
  }

  // diff IMAGE PATCH and patch show print diff IMAGE PATCHED's lines, then
  // the bytes changed outside the tables, then the metadata.
  void diffOfAPatchReadsAsDiffOfTheImages() {
    const QString original = path(QStringLiteral("original.smc"));
    const QString modified = path(QStringLiteral("modified.smc"));
    WriteAll(original, Headered());
    // 1,500 bytes where no table lies, over the last 16 banks: no table
    // line, the checksum left wrong, and the banks named.
    QByteArray outside = Headered();
    // File offset 0x300200 is game offset 0x300000 in the headered image, bank $F0 by bankOf's
    // rule. 1,500 evenly spread changes from there to the end touch no table.
    ScatterChanges(outside, 0x300200, 1500, 5, Scatter::Even);
    WriteAll(modified, outside);
    QCOMPARE(DiffOffsets(Headered(), outside).size(), 1500);
    QStringList lastBanks;
    // Banks 0x30 to 0x3F are the last 16 of the 4 MiB of game data; BankOf prints them as $F0 to
    // $FF.
    for (qint64 bank = 0x30; bank < 0x40; ++bank) lastBanks << tool::BankOf(bank * 0x10000);
    const auto outsideLines = [&](const QByteArray& image) {
      // The header's checksum word is not among the changed bytes, so the line shows the same
      // value on both sides of the arrow, next to the sum the image now has.
      return QStringList{
          QStringLiteral("internal checksum: %1 -> %1 (wrong: the image sums to %2)")
              .arg(HexNumber(RomHeaderOf(image).checksum, 4), HexNumber(ComputeRomChecksum(image), 4)),
          QStringLiteral("1,500 bytes changed outside the tables:"),
          QStringLiteral("  16 banks of code, graphics or text: ") + lastBanks.join(QStringLiteral(", "))};
    };
    // With only the scatter there is no table line, just the three outside lines.
    const Outcome none = Run({QStringLiteral("diff"), original, modified});
    QCOMPARE(none.code, 1);
    QCOMPARE(none.outLines(), outsideLines(outside));
    // Table changes added on top of the scatter; the outside lines are built again below from the
    // file as the import left it.
    importChanges(modified);

    const QString patch = path(QStringLiteral("hack.bps"));
    // The metadata holds a newline and an escape byte, to see how each is printed.
    QCOMPARE(Run({QStringLiteral("patch"), QStringLiteral("create"), original, modified, QStringLiteral("-o"),
                  patch, QStringLiteral("--metadata"), QStringLiteral("Harder enemies\n\x1B[31mby me")})
                 .code,
             0);
    const Outcome images = Run({QStringLiteral("diff"), original, modified});
    QCOMPARE(images.code, 1);
    // Five table lines, hp and exp of enemies 3 and 100 and the money, then the three outside
    // lines.
    QCOMPARE(images.outLines().size(), 5 + 3);  // hp and exp of two enemies, the money; the rest
    QCOMPARE(images.outLines().mid(5), outsideLines(ReadAll(modified)));  // a wrong checksum stays wrong
    // The patch's report is the two-image diff plus the metadata: its newline becomes a new
    // indented line, and its escape byte is spelled \x1B instead of being sent to the terminal.
    const QStringList expected = images.outLines() + QStringList{QStringLiteral("metadata: Harder enemies"),
                                                                 QStringLiteral("  \\x1B[31mby me")};
    const Outcome diff = Run({QStringLiteral("diff"), original, patch});
    QCOMPARE(diff.code, 1);
    QCOMPARE(diff.outLines(), expected);
    const Outcome show = Run({QStringLiteral("patch"), QStringLiteral("show"), patch, original});
    QCOMPARE(show.code, 1);
    // show prints exactly what diff IMAGE PATCH prints.
    QCOMPARE(show.out, diff.out);
    QCOMPARE(ReadAll(original), Headered());

    const Outcome json =
        Run({QStringLiteral("diff"), original, patch, QStringLiteral("enemies"), QStringLiteral("--json")});
    QCOMPARE(json.code, 1);
    // In JSON the outside count stays 1500.
    QVERIFY2(json.out.contains(QStringLiteral("\"bytes_outside_tables\": 1500")), qPrintable(json.out));
    QVERIFY2(json.out.contains(QStringLiteral("\"metadata\": \"Harder enemies\\u000a\\u001b[31mby me\"")),
             qPrintable(json.out));
    // -q prints nothing even though the files differ.
    QCOMPARE(Run({QStringLiteral("diff"), QStringLiteral("-q"), original, patch}).out, QString());
  }

  // Metadata past its first 4 KiB is counted, not printed: patch show
  // prints exactly those bytes, then how many more there are.
  void longMetadataIsCut() {
    const QString original = path(QStringLiteral("original.smc"));
    const QString patch = path(QStringLiteral("long-note.bps"));
    WriteAll(original, Headered());
    QString text;
    // Numbers and spaces until 6000 characters, all ASCII, so characters and bytes agree: 6000 -
    // 4096 leaves 1,904 bytes unprinted.
    for (int n = 0; text.size() < 6000; ++n) text += QString::number(n) + u' ';
    text.truncate(6000);
    // A patch of an image to itself carries only the metadata, so show finds no change and exits
    // 0.
    QCOMPARE(Run({QStringLiteral("patch"), QStringLiteral("create"), original, original, QStringLiteral("-o"),
                  patch, QStringLiteral("--metadata"), text})
                 .code,
             0);
    const Outcome show = Run({QStringLiteral("patch"), QStringLiteral("show"), patch, original});
    QCOMPARE(show.code, 0);
    // One metadata line of exactly 4096 bytes, then the count of the rest.
    QCOMPARE(show.outLines(), (QStringList{QStringLiteral("metadata: ") + text.left(4096),
                                           QStringLiteral("  … 1,904 bytes more")}));
    const Outcome json =
        Run({QStringLiteral("patch"), QStringLiteral("show"), patch, original, QStringLiteral("--json")});
    QCOMPARE(json.code, 0);
    QVERIFY2(json.out.contains(QStringLiteral("\"metadata\": \"%1\"").arg(text.left(4096))),
             qPrintable(json.out));
    // The JSON form counts the rest as a number.
    QVERIFY2(json.out.contains(QStringLiteral("\"metadata_bytes_more\": 1904")), qPrintable(json.out));
  }

  // What diff IMAGE PATCH counts outside the tables: each changed byte that
  // no field of a table holds, and each byte one image has past the other.
  void bytesOutsideTables_data() {
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<qint64>("outside");
    const QByteArray& image = Headered();
    // The first sheet's table; `field` is its first field in record 0, as a file offset in a
    // headered image.
    const RecordTable& table = *tool::Sheets().front().table;
    const qint64 field = FileOffsetFor(*table.fieldStart(table.fields.front(), 0), HeaderKind::Copier);
    QByteArray inTable = image;
    inTable[field] = char(~inTable[field]);
    // Where no table lies, and short of the last bank.
    QByteArray stretch = image.mid(0x300200, 0x80000);
    ScatterChanges(stretch, 0, 100, 3, Scatter::Even);
    QByteArray scattered = image;
    scattered.replace(0x300200, stretch.size(), stretch);
    QByteArray both = scattered;
    // `both` holds the scatter and the flipped table byte; only the scatter counts.
    both[field] = inTable[field];
    QTest::newRow("the same") << image << qint64(0);
    QTest::newRow("a table byte") << inTable << qint64(0);
    QTest::newRow("bytes of no table") << scattered << qint64(100);
    QTest::newRow("both") << both << qint64(100);
    // The 0x8000 bytes past the end of the shorter image count too: 100 + 0x8000 = 32868.
    QTest::newRow("a bank longer") << both + NewBytes(0x8000, 4) << qint64(100 + 0x8000);
    // Cutting 0x8000 bytes off counts the same as adding them.
    QTest::newRow("a bank shorter") << both.left(both.size() - 0x8000) << qint64(100 + 0x8000);
    // Game data against game data: a copier header only one has is no change.
    QTest::newRow("no copier header, the same game data") << GameOf(image) << qint64(0);
    QTest::newRow("no copier header, bytes of no table") << GameOf(both) << qint64(100);
  }
  void bytesOutsideTables() {
    QFETCH(QByteArray, after);
    QFETCH(qint64, outside);
    QCOMPARE(tool::BytesOutsideTables(Headered(), after), outside);
  }

  // What diff and patch show say besides the table lines, in the game's
  // terms: the internal checksum the import keeps right, and where the
  // other bytes lie. A table-only edit reads as one. The checksum line is
  // built here from the images: "right" or "wrong" is the case's.
  void reviewInGameTerms_data() {
    QTest::addColumn<QByteArray>("enemies");   // an enemies.csv to import, or none
    QTest::addColumn<QList<qint64>>("flips");  // file offsets whose bytes are inverted
    QTest::addColumn<bool>("fix");             // checksum --fix afterwards
    QTest::addColumn<bool>("patched");         // a patch carries the change
    QTest::addColumn<QString>("checksum");     // "right", "wrong", "complement" (wrong) or no line
    QTest::addColumn<QStringList>("outsideLines");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<qint64>("copierHeader");
    QTest::addColumn<QStringList>("internalHeader");
    QTest::addColumn<QStringList>("banks");
    const QList<qint64> none;
    const QStringList nothing;
    // File offset of game offset 0x051234 in a headered image, which bankOf puts in bank $C5.
    const qint64 c5 = 0x050200 + 0x1234;
    // An import changes table bytes only and keeps the checksum right, so nothing counts outside.
    QTest::newRow("an enemy's HP imported")
        << QByteArray("index,hp\n3,1200\n") << none << false << true << QStringLiteral("right")
        << QStringList{QStringLiteral("0 bytes changed outside the tables")} << qint64(0) << qint64(0)
        << nothing << nothing;
    // One flipped code byte and then checksum --fix: the checksum is right again, and the byte
    // counts outside the tables, in $C5.
    QTest::newRow("a code byte in bank $C5, checksum fixed")
        << QByteArray() << QList<qint64>{c5} << true << true << QStringLiteral("right")
        << QStringList{QStringLiteral("1 byte changed outside the tables:"),
                       QStringLiteral("  1 bank of code, graphics or text: $C5")}
        << qint64(1) << qint64(0) << nothing << QStringList{QStringLiteral("$C5")};
    // File offsets 0x210210, c5, c5 + 1 and 0x100200 are game offsets 0x210010, 0x051234, 0x051235
    // and 0x100000: banks $E1, $C5 twice, and $D0, each listed once, in order.
    QTest::newRow("code in three banks, checksum left wrong")
        << QByteArray() << QList<qint64>{0x210210, c5, c5 + 1, 0x100200} << false << true
        << QStringLiteral("wrong")
        << QStringList{QStringLiteral("4 bytes changed outside the tables:"),
                       QStringLiteral("  3 banks of code, graphics or text: $C5, $D0, $E1")}
        << qint64(4) << qint64(0) << nothing
        << QStringList{QStringLiteral("$C5"), QStringLiteral("$D0"), QStringLiteral("$E1")};
    // Two flipped bytes that the row names title and version, with a hp import and then checksum
    // --fix; they count in the internal header, not in a bank.
    QTest::newRow("title, version and an enemy's HP")
        << QByteArray("index,hp\n3,1200\n") << QList<qint64>{0x101CF, 0x101DB} << true << true
        << QStringLiteral("right")
        << QStringList{QStringLiteral("2 bytes changed outside the tables:"),
                       QStringLiteral("  internal header: title, version")}
        << qint64(2) << qint64(0) << QStringList{QStringLiteral("title"), QStringLiteral("version")}
        << nothing;
    // The checksum word still agrees with the sum: the complement is named.
    QTest::newRow("the complement alone")
        << QByteArray() << QList<qint64>{0x101DC} << false << true << QStringLiteral("complement")
        << QStringList{QStringLiteral("0 bytes changed outside the tables")} << qint64(0) << qint64(0)
        << nothing << nothing;
    // No patch carries a copier header; the internal checksum never counts it.
    QTest::newRow("a copier header byte")
        << QByteArray() << QList<qint64>{0x1F0} << false << false << QString()
        << QStringList{QStringLiteral("1 byte changed outside the tables:"),
                       QStringLiteral("  copier header: 1 byte")}
        << qint64(1) << qint64(1) << nothing << nothing;
  }
  // The row's columns give both the text lines and the JSON object expected from the same changes.
  void reviewInGameTerms() {
    QFETCH(QByteArray, enemies);
    QFETCH(QList<qint64>, flips);
    QFETCH(bool, fix);
    QFETCH(bool, patched);
    QFETCH(QString, checksum);
    QFETCH(QStringList, outsideLines);
    QFETCH(qint64, bytes);
    QFETCH(qint64, copierHeader);
    QFETCH(QStringList, internalHeader);
    QFETCH(QStringList, banks);
    // Two synthetic images of the same bytes; `original` is never changed, so its header gives the
    // checksum before.
    const SyntheticImage original;
    SyntheticImage modified;
    if (!enemies.isEmpty()) {
      const QString csv = modified.folder() + QStringLiteral("/enemies.csv");
      WriteAll(csv, enemies);
      QCOMPARE(Run({QStringLiteral("import"), modified.path(), csv}).code, 0);
    }
    // Each listed file offset's byte is inverted.
    for (const qint64 at : flips) modified.poke(at, QByteArray(1, char(~modified.byteAt(at))));
    // --force: a changed title is another release's.
    if (fix) {
      QCOMPARE(Run({QStringLiteral("checksum"), QStringLiteral("--fix"), QStringLiteral("--force"),
                    modified.path()})
                   .code,
               0);
    }

    const QByteArray after = modified.contents();
    QStringList review;
    // An empty `checksum` expects no checksum line at all.
    if (!checksum.isEmpty()) {
      QString verdict = checksum;
      // "wrong" adds the sum the image really has.
      if (checksum == QStringLiteral("wrong"))
        verdict += QStringLiteral(": the image sums to ") + HexNumber(ComputeRomChecksum(after), 4);
      if (checksum == QStringLiteral("complement")) {
        // The complement verdict compares the stored complement with the sum xor 0xFFFF: a sum of
        // 0x1234 wants 0xEDCB.
        verdict = QStringLiteral("wrong: its complement is %1, not %2")
                      .arg(HexNumber(RomHeaderOf(after).complement, 4),
                           HexNumber(ComputeRomChecksum(after) ^ 0xFFFF, 4));
      }
      review << QStringLiteral("internal checksum: %1 -> %2 (%3)")
                    .arg(HexNumber(RomHeaderOf(original.original()).checksum, 4),
                         HexNumber(RomHeaderOf(after).checksum, 4), verdict);
    }
    review += outsideLines;
    const Outcome images = Run({QStringLiteral("diff"), original.path(), modified.path()});
    QCOMPARE(images.code, 1);
    const QStringList lines = images.outLines();
    // An imported enemies.csv adds one table line ahead of the checksum and outside lines.
    const qsizetype tableLines = enemies.isEmpty() ? 0 : 1;
    QCOMPARE(lines.mid(tableLines), review);
    if (tableLines > 0)
      QVERIFY2(lines[0].startsWith(QStringLiteral("enemies 3 Gato hp: ")), qPrintable(lines[0]));

    const QJsonObject expected{
        {QStringLiteral("bytes"), bytes},
        {QStringLiteral("copier_header"), copierHeader},
        {QStringLiteral("internal_header"), QJsonArray::fromStringList(internalHeader)},
        {QStringLiteral("banks"), QJsonArray::fromStringList(banks)}};
    QStringList json{QStringLiteral("diff"), original.path(), modified.path(), QStringLiteral("--json")};
    QStringList asText;
    // With a patch, show and diff of the patch must print what the diff of the two images printed,
    // and the JSON run is then given the patch.
    if (patched) {
      const QString patch = modified.folder() + QStringLiteral("/balance.bps");
      QCOMPARE(Run({QStringLiteral("patch"), QStringLiteral("create"), original.path(), modified.path(),
                    QStringLiteral("-o"), patch})
                   .code,
               0);
      const Outcome show = Run({QStringLiteral("patch"), QStringLiteral("show"), patch, original.path()});
      QCOMPARE(show.code, 1);
      QCOMPARE(show.out, images.out);
      QCOMPARE(Run({QStringLiteral("diff"), original.path(), patch}).out, images.out);
      // Index 2 is the second path, MODIFIED's; the JSON run now reads the patch in its place.
      json[2] = patch;
    }
    const Outcome asJson = Run(json);
    QCOMPARE(asJson.code, 1);
    const QJsonObject object = QJsonDocument::fromJson(asJson.out.toUtf8()).object();
    QCOMPARE(object.value(QStringLiteral("same")).toBool(), false);
    QCOMPARE(object.value(QStringLiteral("outside_tables")).toObject(), expected);
    const QJsonObject sum = object.value(QStringLiteral("checksum")).toObject();
    QCOMPARE(sum.value(QStringLiteral("before")).toInt(), RomHeaderOf(original.original()).checksum);
    QCOMPARE(sum.value(QStringLiteral("after")).toInt(), RomHeaderOf(after).checksum);
    QCOMPARE(sum.value(QStringLiteral("sum")).toInt(), ComputeRomChecksum(after));
    // "right" unless the row expects a wrong or complement verdict; a row with no checksum line
    // leaves the image's sum right.
    QCOMPARE(sum.value(QStringLiteral("right")).toBool(),
             checksum.isEmpty() || checksum == QStringLiteral("right"));
    // Each row starts from an image whose sum was right.
    QCOMPARE(sum.value(QStringLiteral("right_before")).toBool(), true);
    // The checksum counts as changed exactly when the row expects a checksum line.
    QCOMPARE(sum.value(QStringLiteral("changed")).toBool(), !checksum.isEmpty());
    // A run of the patch also reports the outside count at the top level.
    if (patched) QCOMPARE(object.value(QStringLiteral("bytes_outside_tables")).toInteger(), bytes);
  }

  // The bank the game reads a game offset in: HiROM from $C0, an expanded
  // image's second 4 MiB from $40.
  void bankOf_data() {
    QTest::addColumn<qint64>("gameOffset");
    QTest::addColumn<QString>("bank");
    QTest::newRow("the first byte") << qint64(0) << QStringLiteral("$C0");
    // Game offset 0xFFC0 is still the first bank.
    QTest::newRow("the internal header") << qint64(0xFFC0) << QStringLiteral("$C0");
    QTest::newRow("a bank's first byte") << qint64(0x050000) << QStringLiteral("$C5");
    QTest::newRow("a bank's last byte") << qint64(0x05FFFF) << QStringLiteral("$C5");
    // 0x3FFFFF lies in bank 0x3F, and 0xC0 + 0x3F gives $FF.
    QTest::newRow("the last of 4 MiB") << qint64(0x3FFFFF) << QStringLiteral("$FF");
    // Past 4 MiB the banks start again from $40.
    QTest::newRow("past 4 MiB") << qint64(0x400000) << QStringLiteral("$40");
  }
  void bankOf() {
    QFETCH(qint64, gameOffset);
    QFETCH(QString, bank);
    QCOMPARE(tool::BankOf(gameOffset), bank);
  }

  // What a patch changes is looked for only where it wrote, and the sum
  // moved by those bytes alone: the review reads as that of the two whole
  // images, for an image whose sum counts each byte once and one whose
  // size repeats part of it.
  void reviewWhereThePatchWroteIsTheWholeReview_data() {
    QTest::addColumn<PatchFormat>("format");
    QTest::addColumn<qsizetype>("size");
    for (const PatchFormat format : {PatchFormat::Bps, PatchFormat::Ips}) {
      const char* name = format == PatchFormat::Bps ? "BPS" : "IPS";
      // kSyntheticImageSize includes the copier header.
      QTest::addRow("%s, 4 MiB and a copier header", name) << format << qsizetype(kSyntheticImageSize);
      QTest::addRow("%s, 6 MiB without, its last 2 MiB counted twice", name) << format << qsizetype(0x600000);
    }
  }
  void reviewWhereThePatchWroteIsTheWholeReview() {
    QFETCH(PatchFormat, format);
    QFETCH(qsizetype, size);
    // The same byte pattern as Headered, at the row's size.
    const QByteArray original = PatternBytes(size);
    QByteArray modified = original;
    // 700 changes past whatever header the size implies, then changed blocks.
    ScatterChanges(modified, CopierHeaderLength(size), 700, 13);
    ChangeBlocks(modified, 14);
    // For these sizes, size % 0x8000 is the copier header length: 0x200 for the headered image,
    // giving file offset 0x101DE, and 0 for 6 MiB, giving 0xFFDE.
    modified[0xFFDE + size % 0x8000] = char(~modified[0xFFDE + size % 0x8000]);  // the checksum word
    // CreatePatch and ApplyPatch are library calls, with no tool process.
    const Result<QByteArray> patch = CreatePatch(original, modified, format);
    QVERIFY(patch.ok());
    const Result<PatchedImage> patched = ApplyPatch(*ReadPatch(*patch), original);
    QVERIFY2(patched.ok(), qPrintable(patched.message()));
    QVERIFY(patched->bytes == modified);
    // `touched` lists where the patch wrote; the report taken only there must match the report of
    // the two whole images.
    QVERIFY(patched->touched.has_value());
    const tool::ByteReview whole = tool::ReviewBytes(original, modified);
    const tool::ByteReview where = tool::ReviewBytes(original, modified, &*patched->touched);
    QVERIFY(whole.checksum && where.checksum);
    QCOMPARE(where.checksum->sum, whole.checksum->sum);
    QCOMPARE(where.checksum->right, whole.checksum->right);
    QCOMPARE(where.checksum->changed, whole.checksum->changed);
    QCOMPARE(where.outside.bytes, whole.outside.bytes);
    QCOMPARE(where.outside.banks, whole.outside.banks);
    QCOMPARE(where.outside.internalHeader, whole.outside.internalHeader);
    // Both sums also equal a fresh sum over the modified image.
    QCOMPARE(whole.checksum->sum, ComputeRomChecksum(modified));
  }

  void patchThatChangesNothing() {
    const QString original = path(QStringLiteral("original.smc"));
    WriteAll(original, Headered());
    const QString patch = path(QStringLiteral("nothing.bps"));
    QCOMPARE(Run({QStringLiteral("patch"), QStringLiteral("create"), original, original, QStringLiteral("-o"),
                  patch})
                 .code,
             0);
    const Outcome diff = Run({QStringLiteral("diff"), original, patch});
    // Exit 0 and no output: the patch changes nothing.
    QCOMPARE(diff.code, 0);
    QCOMPARE(diff.out, QString());
    QCOMPARE(
        Run({QStringLiteral("patch"), QStringLiteral("apply"), patch, original, QStringLiteral("--in-place")})
            .code,
        0);
    QVERIFY(!QFile::exists(original + QStringLiteral(".bak")));  // nothing to write opens nothing
    // The image is unchanged.
    QCOMPARE(ReadAll(original), Headered());
  }

  void headerStripThenAddRoundTrip() {
    const QString image = path(QStringLiteral("game.smc"));
    const QString plain = path(QStringLiteral("game.sfc"));
    const QString again = path(QStringLiteral("again.smc"));
    WriteAll(image, Headered());
    QFile::remove(plain);
    QFile::remove(again);
    // --strip writes the game data alone to `plain`.
    QCOMPARE(
        Run({QStringLiteral("header"), QStringLiteral("--strip"), image, QStringLiteral("-o"), plain}).code,
        0);
    QCOMPARE(ReadAll(plain), GameOf(Headered()));
    QCOMPARE(
        Run({QStringLiteral("header"), QStringLiteral("--add"), plain, QStringLiteral("-o"), again}).code, 0);
    const QByteArray added = ReadAll(again);
    QCOMPARE(added.size(), Headered().size());
    QCOMPARE(added.mid(kCopierHeaderSize), GameOf(Headered()));
    // The header put back is NewCopierHeader's for that game size.
    QCOMPARE(added.left(kCopierHeaderSize), NewCopierHeader(GameOf(Headered()).size()));
    // The editors read every table of all three at the same game offsets.
    for (const tool::Sheet& sheet : tool::Sheets()) {
      // Each table is loaded from all three files, each through ImageFile::At.
      const Result<TableValues> first = LoadTable(*sheet.table, ImageFile::At(image));
      const Result<TableValues> stripped = LoadTable(*sheet.table, ImageFile::At(plain));
      const Result<TableValues> readded = LoadTable(*sheet.table, ImageFile::At(again));
      QVERIFY(first.ok() && stripped.ok() && readded.ok());
      // The sheet's name is shown when any of the three disagrees.
      QVERIFY2(*stripped == *first && *readded == *first, qPrintable(sheet.name));
    }
    // --strip with -o leaves its input as it was.
    QCOMPARE(ReadAll(image), Headered());
  }

  void headerRefusals_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("input");
    // plain.sfc has no copier header to strip.
    QTest::newRow("strip a headerless image") << Args({"--strip", "plain.sfc"}) << "plain.sfc";
    QTest::newRow("add to a headered image") << Args({"--add", "game.smc"}) << "game.smc";
    // Neither --strip nor --add given.
    QTest::newRow("neither way") << Args({"game.smc"}) << "game.smc";
    QTest::newRow("both ways") << Args({"--strip", "--add", "game.smc"}) << "game.smc";
  }

  void headerRefusals() {
    QFETCH(QStringList, words);
    QFETCH(QString, input);
    WriteAll(path(QStringLiteral("game.smc")), Headered());
    WriteAll(path(QStringLiteral("plain.sfc")), GameOf(Headered()));
    const QString output = path(QStringLiteral("header-output"));
    QFile::remove(output);
    QStringList run{QStringLiteral("header")};
    // Words starting with '-' are options; all others become file names in the folder.
    for (const QString& word : words) run << (word.startsWith(u'-') ? word : path(word));
    const Outcome refused = Run(run + QStringList{QStringLiteral("-o"), output});
    QCOMPARE(refused.code, 2);
    QCOMPARE(refused.errLines().size(), 1);
    // Each refusal writes nothing.
    QVERIFY(!QFile::exists(output));
  }

  // -o never names one of the command's inputs, by any name: another
  // spelling, a symbolic link or a hard link.
  void outputOverAnInputIsRefused_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("output");
    const QStringList apply{QStringLiteral("patch"), QStringLiteral("apply"), QStringLiteral("hack.bps"),
                            QStringLiteral("game.smc")};
    // ".." through the sub folder the test makes names the image itself.
    QTest::newRow("apply over the image, another spelling") << apply << "sub/../game.smc";
    QTest::newRow("apply over the image, a symbolic link") << apply << "link.smc";
    QTest::newRow("apply over the patch, a hard link") << apply << "hard.bps";
    // other.smc is the image the patch makes, yet the refusal expected is the -o one, not a patch
    // that does not fit.
    QTest::newRow("apply over the image, before what the patch says of it")
        << Args({"patch", "apply", "hack.bps", "other.smc"}) << "other.smc";
    QTest::newRow("create over the modified image")
        << Args({"patch", "create", "other.smc", "game.smc"}) << "./game.smc";
    QTest::newRow("header over the image") << Args({"header", "--strip", "game.smc"}) << "link.smc";
    // The backup and journal names the tool uses for the image count as its inputs too, whether or
    // not those files exist.
    QTest::newRow("apply over the image's backup") << apply << "game.smc.bak";
    QTest::newRow("header over the image's journal")
        << Args({"header", "--strip", "game.smc"}) << "game.smc-journal";
  }

  void outputOverAnInputIsRefused() {
    QFETCH(QStringList, words);
    QFETCH(QString, output);
    QDir folder(dir_.path());
    // Makes "sub" so that "sub/../game.smc" resolves to the image.
    folder.mkpath(QStringLiteral("sub"));
    const QString image = path(QStringLiteral("game.smc"));
    const QString other = path(QStringLiteral("other.smc"));
    WriteAll(image, Headered());
    QByteArray changed = Headered();
    // One changed byte, so the patch from game.smc to other.smc is not empty.
    changed[0x300000] = char(~changed[0x300000]);
    WriteAll(other, changed);
    const QString patch = path(QStringLiteral("hack.bps"));
    // The patch is made anew for each row.
    QFile::remove(patch);
    QCOMPARE(
        Run({QStringLiteral("patch"), QStringLiteral("create"), image, other, QStringLiteral("-o"), patch})
            .code,
        0);
    const QByteArray patchBytes = ReadAll(patch);
    QFile::remove(path(QStringLiteral("link.smc")));
    QFile::remove(path(QStringLiteral("hard.bps")));
    // A symbolic link to the image through QFile, and a hard link to the patch through POSIX
    // link(), which QFile does not make.
    QVERIFY(QFile::link(image, path(QStringLiteral("link.smc"))));
    QCOMPARE(::link(QFile::encodeName(patch).constData(),
                    QFile::encodeName(path(QStringLiteral("hard.bps"))).constData()),
             0);

    QStringList run;
    // Words containing a dot are file names in the folder; "patch", "apply" and the options stay
    // as they are.
    for (const QString& word : words) run << (word.contains(u'.') ? path(word) : word);
    const Outcome refused = Run(run + QStringList{QStringLiteral("-o"), path(output)});
    QCOMPARE(refused.code, 2);
    QCOMPARE(refused.errLines().size(), 1);
    // Every row gives the same reason for refusing.
    QVERIFY2(refused.err.contains(QStringLiteral("give -o another file")), qPrintable(refused.err));
    // The image, the other image and the patch are all as they were.
    QCOMPARE(ReadAll(image), Headered());
    QCOMPARE(ReadAll(other), changed);
    QCOMPARE(ReadAll(patch), patchBytes);
  }

  void severalPatchesInOrder_data() {
    QTest::addColumn<bool>("firstIps");
    QTest::addColumn<bool>("secondIps");
    QTest::addColumn<HeaderKind>("kind");
    QTest::newRow("BPS then BPS, headered") << false << false << HeaderKind::Copier;
    QTest::newRow("BPS then IPS, headered") << false << true << HeaderKind::Copier;
    QTest::newRow("BPS then IPS, headerless") << false << true << HeaderKind::None;
    QTest::newRow("IPS then BPS, headerless") << true << false << HeaderKind::None;
  }

  // Two patches in one run give the file that applying them one by one
  // gives, through -o and in place (one backup: the image as it was).
  void severalPatchesInOrder() {
    QFETCH(bool, firstIps);
    QFETCH(bool, secondIps);
    QFETCH(HeaderKind, kind);
    const Stages stages = makeStages(firstIps, secondIps, kind);
    const QString clean = path(QStringLiteral("stage-clean.smc"));
    const QString step = path(QStringLiteral("one-by-one-1.smc"));
    const QString steps = path(QStringLiteral("one-by-one-2.smc"));
    const QString output = path(QStringLiteral("chain-output.smc"));
    QFile::remove(output);
    const QString apply = QStringLiteral("apply");
    const QString patch = QStringLiteral("patch");
    const QString o = QStringLiteral("-o");
    // The reference: one patch at a time, through an intermediate file.
    QCOMPARE(Run({patch, apply, stages.first, clean, o, step}).code, 0);
    QCOMPARE(Run({patch, apply, stages.second, step, o, steps}).code, 0);
    QVERIFY(ReadAll(steps) == stages.fixed);

    // Both patches in one run, in order, then the image.
    const Outcome chained = Run({patch, apply, stages.first, stages.second, clean, o, output});
    QVERIFY2(chained.code == 0, qPrintable(chained.err));
    QVERIFY(ReadAll(output) == ReadAll(steps));
    // -o leaves the clean image untouched.
    QVERIFY(ReadAll(clean) == stages.clean);
    QCOMPARE(chained.outLines(), ChainLines(stages, output));

    // A new name, so the backup checked below is this run's.
    const QString target = path(QStringLiteral("chain-target-%1.smc").arg(++applied_));
    WriteAll(target, stages.clean);
    const Outcome inPlace =
        Run({patch, apply, stages.first, stages.second, target, QStringLiteral("--in-place")});
    QVERIFY2(inPlace.code == 0, qPrintable(inPlace.err));
    QVERIFY(ReadAll(target) == stages.fixed);
    // One backup, of the clean image, not of the stage between the two patches.
    QVERIFY(ReadAll(target + QStringLiteral(".bak")) == stages.clean);
    QVERIFY(!QFile::exists(target + QStringLiteral("-journal")));
    QCOMPARE(inPlace.outLines(), ChainLines(stages, target));
  }

  // --headered reads every IPS patch of the run as made for a headered
  // image: two made so, applied to the image stripped, give its game data
  // as applying each with the option does.
  void headerOptionHoldsForEveryIps() {
    const Stages stages = makeStages(true, true, HeaderKind::Copier);
    const QString stripped = path(QStringLiteral("stripped-clean.sfc"));
    const QString step = path(QStringLiteral("stripped-1.sfc"));
    const QString steps = path(QStringLiteral("stripped-2.sfc"));
    const QString output = path(QStringLiteral("stripped-chain.sfc"));
    // The clean stage stripped. Both patches were made on headered files, so their IPS offsets
    // count the header.
    WriteAll(stripped, GameOf(stages.clean));
    const QString apply = QStringLiteral("apply");
    const QString patch = QStringLiteral("patch");
    const QString o = QStringLiteral("-o");
    const QString headered = QStringLiteral("--headered");
    // The reference, each patch applied with --headered on its own.
    QCOMPARE(Run({patch, apply, stages.first, stripped, o, step, headered}).code, 0);
    QCOMPARE(Run({patch, apply, stages.second, step, o, steps, headered}).code, 0);
    const Outcome chained = Run({patch, apply, stages.first, stages.second, stripped, o, output, headered});
    QVERIFY2(chained.code == 0, qPrintable(chained.err));
    QVERIFY(ReadAll(output) == ReadAll(steps));
    // The chained result is the final stage's game data, with no header.
    QVERIFY(ReadAll(output) == GameOf(stages.fixed));
  }

  void aPatchThatDoesNotFitStopsTheRun_data() {
    QTest::addColumn<QStringList>("patches");
    QTest::addColumn<QString>("says");
    // other.bps turns the clean image into a different scatter, so once hack.bps has been applied
    // the image is not its base.
    QTest::newRow("the second made for another base")
        << Args({"hack.bps", "other.bps"}) << "other.bps (patch 2 of 2): The patch is for another image";
    // The second application finds the first one's changes already in the image.
    QTest::newRow("the first twice") << Args({"hack.bps", "hack.bps"})
                                     << "hack.bps (patch 2 of 2): The image already holds";
    // missing.bps is removed before the run; the quote in the expected text follows the file's
    // full path.
    QTest::newRow("the third missing")
        << Args({"hack.bps", "fix.bps", "missing.bps"}) << "missing.bps\" (patch 3 of 3): ";
    // An image file given where a patch should be.
    QTest::newRow("an image where the first should be")
        << Args({"stage-fixed.smc", "hack.bps"}) << "stage-fixed.smc (patch 1 of 2): This is neither";
  }

  // The run stops at the first patch that does not fit the image as the
  // ones before it left it, naming it and its place: no output, the image
  // whole as it was, no backup, no journal.
  void aPatchThatDoesNotFitStopsTheRun() {
    QFETCH(QStringList, patches);
    QFETCH(QString, says);
    const Stages stages = makeStages(false, false, HeaderKind::Copier);
    QByteArray elsewhere = stages.clean;
    // 50 changes with seed 13, the source of other.bps.
    ScatterChanges(elsewhere, kCopierHeaderSize, 50, 13);
    WriteAll(path(QStringLiteral("elsewhere.smc")), elsewhere);
    QCOMPARE(
        Run({QStringLiteral("patch"), QStringLiteral("create"), path(QStringLiteral("stage-clean.smc")),
             path(QStringLiteral("elsewhere.smc")), QStringLiteral("-o"), path(QStringLiteral("other.bps"))})
            .code,
        0);
    QFile::remove(path(QStringLiteral("missing.bps")));
    const QString image = path(QStringLiteral("stopped.smc"));
    const QString output = path(QStringLiteral("stopped-output.smc"));
    WriteAll(image, stages.clean);
    QFile::remove(output);
    QFile::remove(image + QStringLiteral(".bak"));
    QStringList words{QStringLiteral("patch"), QStringLiteral("apply")};
    for (const QString& name : patches) words << path(name);
    words << image;
    // Both ways of writing must stop at the same patch.
    for (const QStringList& way : {Args({"-o", output}), Args({"--in-place"})}) {
      const Outcome refused = Run(words + way);
      QCOMPARE(refused.code, 2);
      QCOMPARE(refused.errLines().size(), 1);
      // path(says) puts the folder in front, so the message must name the patch by its full path.
      QVERIFY2(refused.err.contains(path(says)), qPrintable(refused.err));
      QVERIFY(refused.out.isEmpty());
      QVERIFY(ReadAll(image) == stages.clean);
      QVERIFY(!QFile::exists(output));
      QVERIFY(!QFile::exists(image + QStringLiteral(".bak")));
      QVERIFY(!QFile::exists(image + QStringLiteral("-journal")));
    }
  }

  // Two patches in place, killed at every step of their one write: after
  // recover, the image is the old one or the one both patches make,
  // nothing between.
  void twoPatchesInPlaceKilledAnywhereAreOldOrNew() {
    // Few runs: each is a step of the write.
    const Stages stages = makeStages(false, true, HeaderKind::Copier, 20);
    // The clean stage, with any old backup removed.
    const QString target = path(QStringLiteral("killed-chain.smc"));
    WriteAll(target, stages.clean);
    QFile::remove(target + QStringLiteral(".bak"));
    const QStringList apply{
        QStringLiteral("patch"),     QStringLiteral("apply"), stages.first, stages.second, target,
        QStringLiteral("--in-place")};
    // Counts of steps that left the old image and steps that left the image both patches make.
    int old = 0;
    int patched = 0;
    // The first lambda runs the apply and reports success; the second checks the file for step n,
    // running recover first when `killed` is set.
    const int steps =
        ForEachKillPoint([&] { return Run(apply).code == 0; },
                         [&](int n, bool killed) {
                           const QString after = QStringLiteral("after step %1").arg(n);
                           if (killed) {
                             // recover must succeed at every step where the run was killed.
                             const Outcome recovered = Run({QStringLiteral("recover"), target});
                             QVERIFY2(recovered.code == 0, qPrintable(after + recovered.err));
                           }
                           const QByteArray now = ReadAll(target);
                           // Only the old image or the final one is accepted.
                           QVERIFY2(now == stages.clean || now == stages.fixed, qPrintable(after));
                           (now == stages.clean ? old : patched) += 1;
                           // No journal is left behind after any step.
                           QVERIFY(!QFile::exists(target + QStringLiteral("-journal")));
                           // Each step starts again from the clean image, with no backup.
                           ResetFile(target, stages.clean);
                           QFile::remove(target + QStringLiteral(".bak"));
                         });
    // More than three steps, and both results seen, show kills landing both before and after the
    // write took effect.
    QVERIFY(steps > 3);
    QVERIFY(old > 0);
    QVERIFY(patched > 0);
  }

  // "-" reads a patch from standard input, for apply and show alike.
  void aPatchFromStandardInput() {
    const Stages stages = makeStages(false, true, HeaderKind::Copier);
    const QString clean = path(QStringLiteral("stage-clean.smc"));
    const QString output = path(QStringLiteral("from-input.smc"));
    QFile::remove(output);
    const QByteArray first = ReadAll(stages.first);
    // Run's second argument is fed to the tool's standard input: here the first patch, read
    // through "-".
    const Outcome applied = Run({QStringLiteral("patch"), QStringLiteral("apply"), QStringLiteral("-"),
                                 stages.second, clean, QStringLiteral("-o"), output},
                                first);
    QVERIFY2(applied.code == 0, qPrintable(applied.err));
    QVERIFY(ReadAll(output) == stages.fixed);
    // A patch read through "-" is named "standard input" in the per-patch line.
    QCOMPARE(applied.outLines().value(0), QStringLiteral("standard input (patch 1 of 2): %1 bytes changed")
                                              .arg(DiffOffsets(stages.clean, stages.hacked).size()));

    const Outcome fromFile = Run({QStringLiteral("patch"), QStringLiteral("show"), stages.first, clean});
    const Outcome fromInput =
        Run({QStringLiteral("patch"), QStringLiteral("show"), QStringLiteral("-"), clean}, first);
    QCOMPARE(fromInput.code, 1);
    // Reading the patch from a file or from standard input gives the same code and output.
    QCOMPARE(fromInput.code, fromFile.code);
    QCOMPARE(fromInput.out, fromFile.out);
    QVERIFY(!fromInput.out.isEmpty());

    // A patch from standard input that cannot be read is named as such.
    const Outcome broken = Run({QStringLiteral("patch"), QStringLiteral("show"), QStringLiteral("-"), clean},
                               QByteArray("PATCH\x01\x02"));
    QCOMPARE(broken.code, 2);
    QVERIFY2(broken.err.startsWith(QStringLiteral("varnel-tool patch show: standard input: ")),
             qPrintable(broken.err));
  }

  void standardInputRefusals_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("says");
    // "-" given twice, whatever the other words.
    QTest::newRow("twice, -o") << Args({"-", "-", "stage-clean.smc", "-o", "refused.smc"}) << "twice";
    QTest::newRow("twice, in place") << Args({"-", "hack.bps", "-", "stage-clean.smc", "--in-place"})
                                     << "twice";
    // "-" in the image's place.
    QTest::newRow("as the image") << Args({"hack.bps", "-", "-o", "refused.smc"})
                                  << "an image cannot come from standard input";
  }

  // Standard input is read once, and never as the image.
  void standardInputRefusals() {
    QFETCH(QStringList, words);
    QFETCH(QString, says);
    const Stages stages = makeStages(false, false, HeaderKind::Copier);
    const QString clean = path(QStringLiteral("stage-clean.smc"));
    QFile::remove(clean + QStringLiteral(".bak"));
    QFile::remove(path(QStringLiteral("refused.smc")));
    QStringList run{QStringLiteral("patch"), QStringLiteral("apply")};
    // Words containing a dot are file names in the folder; "-" and the options stay as they are.
    for (const QString& word : words) run << (word.contains(u'.') ? path(word) : word);
    // Standard input holds a readable patch, so each refusal comes from the arguments, not from
    // the bytes.
    const Outcome refused = Run(run, ReadAll(stages.first));
    QCOMPARE(refused.code, 2);
    QCOMPARE(refused.errLines().size(), 1);
    QVERIFY2(refused.err.contains(says), qPrintable(refused.err));
    QVERIFY(ReadAll(clean) == stages.clean);
    QVERIFY(!QFile::exists(path(QStringLiteral("refused.smc"))));
    QVERIFY(!QFile::exists(clean + QStringLiteral(".bak")));
  }

  // An apply in place killed at any step leaves the old image or the new
  // one; the next apply in place undoes what the killed one left (it says
  // so), and writes the whole patch.
  void anApplyInPlaceKilledAnywhereIsUndoneByTheNext() {
    const QString original = path(QStringLiteral("clean.smc"));
    const QString modified = path(QStringLiteral("hacked.smc"));
    QByteArray hacked = Headered();
    // 40 changes with seed 7 past the header.
    ScatterChanges(hacked, kCopierHeaderSize, 40, 7);
    WriteAll(original, Headered());
    WriteAll(modified, hacked);
    const QString patch = path(QStringLiteral("scatter.bps"));
    QCOMPARE(Run({QStringLiteral("patch"), QStringLiteral("create"), original, modified, QStringLiteral("-o"),
                  patch})
                 .code,
             0);
    const QStringList apply = {QStringLiteral("patch"), QStringLiteral("apply"), patch, original,
                               QStringLiteral("--in-place")};
    int undone = 0;
    const int steps = ForEachKillPoint(
        [&] { return Run(apply).code == 0; },
        [&](int n, bool killed) {
          // Only a killed run is followed by a second apply.
          if (killed) {
            // Killed before its journal went: the next apply finds the old
            // image and writes the patch; after: the patch is already there.
            const Outcome again = Run(apply);
            // Counts second runs that report undoing what the killed run left.
            if (again.err.contains(QStringLiteral("was undone"))) ++undone;
            QVERIFY2(again.code == 0 || again.err.contains(QStringLiteral("already")),
                     qPrintable(QStringLiteral("after step %1: %2").arg(n).arg(again.err)));
          }
          // Whatever happened, the image ends as the hacked one: either the second run completed
          // the apply, or the patch was already there.
          QVERIFY2(ReadAll(original) == hacked, qPrintable(QStringLiteral("after step %1").arg(n)));
          QVERIFY(!QFile::exists(original + QStringLiteral("-journal")));
          // Each step starts again from the clean image, with no backup.
          ResetFile(original, Headered());
          QFile::remove(original + QStringLiteral(".bak"));
        });
    QVERIFY(steps > 3);
    // At least one kill left work that the next apply undid.
    QVERIFY(undone > 0);
  }

  // A result of another size cannot be written over the image in place; -o
  // takes it.
  void resizedResultNeedsAnOutput() {
    const QString original = path(QStringLiteral("small.sfc"));
    const QString modified = path(QStringLiteral("large.sfc"));
    const QByteArray game = GameOf(Headered());
    WriteAll(original, game);
    // The modified image is 0x8000 bytes longer, filled with 0x5A.
    WriteAll(modified, game + QByteArray(0x8000, '\x5A'));
    const QString patch = path(QStringLiteral("grow.bps"));
    QCOMPARE(Run({QStringLiteral("patch"), QStringLiteral("create"), original, modified, QStringLiteral("-o"),
                  patch})
                 .code,
             0);
    // The patched result is larger than the image, so in place is refused, and the message points
    // to -o.
    const Outcome refused = Run(
        {QStringLiteral("patch"), QStringLiteral("apply"), patch, original, QStringLiteral("--in-place")});
    QCOMPARE(refused.code, 2);
    QVERIFY2(refused.err.contains(QStringLiteral("-o OUTPUT")), qPrintable(refused.err));
    QCOMPARE(ReadAll(original), game);
    const QString output = path(QStringLiteral("grown.sfc"));
    QCOMPARE(
        Run({QStringLiteral("patch"), QStringLiteral("apply"), patch, original, QStringLiteral("-o"), output})
            .code,
        0);
    // With -o the grown result matches the modified file.
    QCOMPARE(ReadAll(output), ReadAll(modified));
  }

  void createRefusals_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<qint64>("changeAt");
    // 0x1000000 is one past the largest offset 3 bytes hold, so IPS cannot reach the change.
    QTest::newRow("IPS past 16 MiB") << QStringList{QStringLiteral("--ips")} << qint64(0x1000000);
    QTest::newRow("IPS with metadata")
        << QStringList{QStringLiteral("--ips"), QStringLiteral("--metadata"), QStringLiteral("x")}
        << qint64(0x10);
    // No change and no -o: refused for the missing output alone.
    QTest::newRow("no -o") << QStringList{} << qint64(-1);
  }

  void createRefusals() {
    QFETCH(QStringList, options);
    QFETCH(qint64, changeAt);
    // 0x1008000 bytes, 16 MiB and one 32 KiB bank, a whole number of banks, so no copier header is
    // found.
    const QByteArray large(0x1008000, '\x11');  // headerless, past 16 MiB
    QByteArray changed = large;
    if (changeAt >= 0) changed[changeAt] = '\x22';
    const QString original = path(QStringLiteral("large-a.sfc"));
    const QString modified = path(QStringLiteral("large-b.sfc"));
    const QString patch = path(QStringLiteral("large.ips"));
    WriteAll(original, large);
    WriteAll(modified, changed);
    QFile::remove(patch);
    QStringList run{QStringLiteral("patch"), QStringLiteral("create"), original, modified};
    // -o is given only to rows with a change, so the last row runs without it.
    if (changeAt >= 0) run << QStringLiteral("-o") << patch;
    const Outcome refused = Run(run + options);
    QCOMPARE(refused.code, 2);
    QCOMPARE(refused.errLines().size(), 1);
    // No patch file is left by any refusal.
    QVERIFY(!QFile::exists(patch));
  }

  // Refusals of one line, one sentence, and no file written. DIR stands for
  // the test's folder: clean.smc, the same game as plain.sfc without its
  // copier header, and hacked.smc.
  void refusedInOneSentence_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("line");
    QTest::newRow("a library's sentence as a clause, patch create")
        << Args({"patch", "create", "DIR/clean.smc", "DIR/hacked.smc", "--ips", "--metadata", "x", "-o",
                 "DIR/out.ips"})
        << "varnel-tool patch create: an IPS patch has no room for metadata: make a BPS patch to keep it; "
           "nothing written";
    // plain.sfc is the game data alone; the library's sentence becomes a clause of the tool's
    // line.
    QTest::newRow("a library's sentence as a clause, header")
        << Args({"header", "--strip", "DIR/plain.sfc", "-o", "DIR/out.smc"})
        << "varnel-tool header: DIR/plain.sfc: the image has no copier header to strip: its size, 4194304 "
           "bytes (0x400000), is a whole number of 32 KiB banks; nothing written";
    QTest::newRow("--ips with a BPS name")
        << Args({"patch", "create", "DIR/clean.smc", "DIR/hacked.smc", "--ips", "-o", "DIR/out.BPS"})
        << "varnel-tool patch create: --ips makes an IPS patch, but \"DIR/out.BPS\" is named as BPS: name "
           "it .ips, or leave out --ips; nothing written";
    QTest::newRow("--bps with an IPS name")
        << Args({"patch", "create", "DIR/clean.smc", "DIR/hacked.smc", "--bps", "-o", "DIR/out.ips"})
        << "varnel-tool patch create: --bps makes a BPS patch, but \"DIR/out.ips\" is named as IPS: name "
           "it .bps, or leave out --bps; nothing written";
    QTest::newRow("--ips and --bps")
        << Args({"patch", "create", "DIR/clean.smc", "DIR/hacked.smc", "--bps", "--ips", "-o", "DIR/out.bps"})
        << "varnel-tool patch create: give --ips or --bps, not both; nothing written";
    // A third file after the image is not taken as the output; the message suggests -o.
    QTest::newRow("apply: a third file where -o was meant")
        << Args({"patch", "apply", "DIR/hack.bps", "DIR/clean.smc", "DIR/out.smc"})
        << "varnel-tool patch apply: unexpected argument 'DIR/out.smc' (write to it with -o 'DIR/out.smc'); "
           "see 'varnel-tool patch apply --help'";
    // "-" sits between the patch and the image, so neither output nor --in-place is given.
    QTest::newRow("apply: two patches, then the image, and no -o")
        << Args({"patch", "apply", "DIR/hack.bps", "-", "DIR/clean.smc"})
        << "varnel-tool patch apply: give -o OUTPUT (or --in-place to write IMAGE itself), the file to write";
    QTest::newRow("create: a third file where -o was meant")
        << Args({"patch", "create", "DIR/clean.smc", "DIR/hacked.smc", "DIR/out.bps"})
        << "varnel-tool patch create: unexpected argument 'DIR/out.bps' (write to it with -o "
           "'DIR/out.bps'); see 'varnel-tool patch create --help'";
    QTest::newRow("header: a second file where -o was meant")
        << Args({"header", "--strip", "DIR/clean.smc", "DIR/out.sfc"})
        << "varnel-tool header: unexpected argument 'DIR/out.sfc' (write to it with -o 'DIR/out.sfc'); see "
           "'varnel-tool header --help'";
  }
  void refusedInOneSentence() {
    QFETCH(QStringList, words);
    QFETCH(QString, line);
    WriteAll(path(QStringLiteral("clean.smc")), Headered());
    WriteAll(path(QStringLiteral("plain.sfc")), GameOf(Headered()));
    QByteArray hacked = Headered();
    hacked[0x10000] = char(~hacked[0x10000]);
    WriteAll(path(QStringLiteral("hacked.smc")), hacked);
    // DIR becomes the real folder in the arguments, and in the expected line below.
    words.replaceInStrings(QStringLiteral("DIR"), dir_.path());
    const Outcome o = Run(words);
    QCOMPARE(o.code, 2);
    QVERIFY(o.out.isEmpty());
    QCOMPARE(o.errLines(), QStringList{QString(line).replace(QStringLiteral("DIR"), dir_.path())});
    // None of the output names any row uses exists afterwards.
    for (const char* name : {"out.ips", "out.smc", "out.BPS", "out.bps", "out.sfc"})
      QVERIFY2(!QFile::exists(path(QString::fromLatin1(name))), name);
  }

  // The format is the option's, or else the name's, or else BPS.
  void formatByOptionOrName_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("--ips") << Args({"--ips"}) << "x.patch" << QByteArray("PATCH");
    QTest::newRow("--bps") << Args({"--bps"}) << "x.patch" << QByteArray("BPS1");
    // An upper-case extension still counts as an IPS name.
    QTest::newRow("an IPS name") << Args({}) << "x.IPS" << QByteArray("PATCH");
    // With no option and no IPS name, the format is BPS.
    QTest::newRow("any other name") << Args({}) << "x.patch" << QByteArray("BPS1");
    QTest::newRow("--bps with a BPS name") << Args({"--bps"}) << "x.bps" << QByteArray("BPS1");
  }
  void formatByOptionOrName() {
    QFETCH(QStringList, options);
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    WriteAll(path(QStringLiteral("clean.smc")), Headered());
    QByteArray hacked = Headered();
    // One changed byte, so the patch is not empty.
    hacked[0x10000] = char(~hacked[0x10000]);
    WriteAll(path(QStringLiteral("hacked.smc")), hacked);
    const QString patch = path(name);
    QFile::remove(patch);
    const Outcome o =
        Run(QStringList{QStringLiteral("patch"), QStringLiteral("create"), path(QStringLiteral("clean.smc")),
                        path(QStringLiteral("hacked.smc")), QStringLiteral("-o"), patch} +
            options);
    QCOMPARE(o.code, 0);
    QVERIFY(ReadAll(patch).startsWith(magic));
  }

  // A patch that changes nothing is still written, with a note: the same
  // game data, whatever the header kinds.
  void aPatchOfTheSameImagesSaysSo_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("BPS") << "same.bps";
    QTest::newRow("IPS") << "same.ips";
  }
  void aPatchOfTheSameImagesSaysSo() {
    QFETCH(QString, format);
    WriteAll(path(QStringLiteral("clean.smc")), Headered());
    WriteAll(path(QStringLiteral("plain.sfc")), GameOf(Headered()));
    const QString patch = path(format);
    // The headered clean image against the same game without its header: the same game data.
    const Outcome o =
        Run({QStringLiteral("patch"), QStringLiteral("create"), path(QStringLiteral("clean.smc")),
             path(QStringLiteral("plain.sfc")), QStringLiteral("-o"), patch});
    QCOMPARE(o.code, 0);
    // The note goes to standard error, with exit code 0.
    QCOMPARE(o.errLines(),
             QStringList{QStringLiteral(
                 "varnel-tool patch create: the images are the same: the patch changes nothing")});
    QVERIFY(QFile::exists(patch));
    const Outcome applied =
        Run({QStringLiteral("patch"), QStringLiteral("apply"), patch, path(QStringLiteral("clean.smc")),
             QStringLiteral("-o"), path(QStringLiteral("again.smc"))});
    QCOMPARE(applied.code, 0);
    // Applied to the headered image, the patch gives it back unchanged.
    QCOMPARE(ReadAll(path(QStringLiteral("again.smc"))), Headered());
    // A real change gives no note.
    QByteArray hacked = Headered();
    hacked[0x10000] = char(~hacked[0x10000]);
    WriteAll(path(QStringLiteral("hacked.smc")), hacked);
    // The same patch path is written again from a real change; standard error stays empty.
    QCOMPARE(Run({QStringLiteral("patch"), QStringLiteral("create"), path(QStringLiteral("clean.smc")),
                  path(QStringLiteral("hacked.smc")), QStringLiteral("-o"), patch})
                 .err,
             QString());
  }

  void patchNeedsItsCommand_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("says");
    QTest::newRow("patch alone") << Args({"patch"}) << 2 << "give one of: create, apply, show";
    QTest::newRow("an unknown one") << Args({"patch", "make"}) << 2 << "give one of: create, apply, show";
    QTest::newRow("help of one")
        << Args({"help", "patch", "apply"}) << 0
        << "Usage: varnel-tool patch apply PATCH... IMAGE [--output FILE] [--in-place] [--headered]";
    QTest::newRow("--help of one") << Args({"patch", "show", "--help"}) << 0
                                   << "Usage: varnel-tool patch show PATCH IMAGE";
    QTest::newRow("--help of the group")
        << Args({"patch", "--help"}) << 0
        << "Usage: varnel-tool patch COMMAND [ARGUMENTS]\n\nCommands:\n"
           "  patch create  a BPS or IPS patch that makes MODIFIED from ORIGINAL\n"
           "  patch apply   apply a BPS or IPS patch to an image\n"
           "  patch show    what a patch changes in an image, in table terms\n";
    QTest::newRow("-h of the group") << Args({"patch", "-h"}) << 0 << "  patch apply   apply a BPS";
    QTest::newRow("help of the group") << Args({"help", "patch"}) << 0 << "  patch show    what a patch";
    // --help is honoured even after a word that is no command of the group.
    QTest::newRow("help wins over a word that is no command")
        << Args({"patch", "make", "--help"}) << 0 << "Usage: varnel-tool patch COMMAND";
    QTest::newRow("help of no command of the group")
        << Args({"help", "patch", "make"}) << 2
        << "give one of: create, apply, show; see 'varnel-tool patch --help'";
    // apply given neither -o nor --in-place points to --in-place.
    QTest::newRow("apply without -o") << Args({"patch", "apply", "a.bps", "b.smc"}) << 2 << "--in-place";
  }

  void patchNeedsItsCommand() {
    QFETCH(QStringList, words);
    QFETCH(int, code);
    QFETCH(QString, says);
    const Outcome outcome = Run(words);
    QCOMPARE(outcome.code, code);
    // Help goes to standard output with code 0; refusals go to standard error.
    QVERIFY2((code == 0 ? outcome.out : outcome.err).contains(says), qPrintable(outcome.out + outcome.err));
  }
};

// QTEST_GUILESS_MAIN runs the test class under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestToolPatch)
#include "tst_tool_patch.moc"
