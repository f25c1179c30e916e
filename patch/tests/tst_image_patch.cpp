// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bps_encoder.h"
#include "changed_images.h"
#include "copier_header.h"
#include "crc32.h"
#include "image_patch.h"
#include "ips_decoder.h"
#include "ips_encoder.h"
#include "patch_text.h"
#include "synthetic_image.h"

#include <QtTest>

using namespace varnel;
using namespace varnel::testing;

Q_DECLARE_METATYPE(varnel::HeaderKind)
Q_DECLARE_METATYPE(varnel::PatchFormat)
Q_DECLARE_METATYPE(std::optional<varnel::HeaderKind>)

namespace {

// The game data of the synthetic image, and a modified copy of it.
const QByteArray& OriginalGame() {
  static const QByteArray game = PatternBytes(kSyntheticImageSize).mid(kCopierHeaderSize);
  return game;
}

QByteArray ModifiedGame() {
  QByteArray game = OriginalGame();
  ScatterChanges(game, 0, 500, 81);
  ChangeBlocks(game, 82);
  game[0] = char(~game[0]);
  game[game.size() - 1] = char(~game[game.size() - 1]);
  return game;
}

// The copier header the synthetic image has.
QByteArray SyntheticHeader() { return PatternBytes(kSyntheticImageSize).left(kCopierHeaderSize); }

QByteArray OfKind(const QByteArray& game, HeaderKind kind) {
  return kind == HeaderKind::Copier ? SyntheticHeader() + game : game;
}
QByteArray GameOf(const QByteArray& image) { return image.mid(CopierHeaderLength(image.size())); }

Result<PatchedImage> Apply(const QByteArray& patch, const QByteArray& image, ApplyOptions options = {}) {
  const Result<Patch> read = ReadPatch(patch);
  if (!read) return Fault{read.message()};
  return ApplyPatch(*read, image, options);
}

PatchedImage Applied(const QByteArray& patch, const QByteArray& image, ApplyOptions options = {}) {
  Result<PatchedImage> patched = Apply(patch, image, options);
  if (!patched) qWarning("%s", qPrintable(patched.message()));
  return patched ? std::move(*patched) : PatchedImage{};
}

}  // namespace

class TestImagePatch : public QObject {
  Q_OBJECT

 private slots:
  // Made between images of either kind, a patch applies to the original's
  // game data in either kind and gives the modified game data in that
  // kind: the modified image itself when the kinds agree. An IPS patch is
  // read for the original's kind, as its records are the original's own
  // file offsets.
  void roundTripsAcrossHeaderKinds_data() {
    QTest::addColumn<PatchFormat>("format");
    QTest::addColumn<HeaderKind>("originalKind");
    QTest::addColumn<HeaderKind>("modifiedKind");
    for (const PatchFormat format : {PatchFormat::Bps, PatchFormat::Ips}) {
      for (const HeaderKind from : {HeaderKind::Copier, HeaderKind::None}) {
        for (const HeaderKind to : {HeaderKind::Copier, HeaderKind::None}) {
          QTest::addRow("%s, %s to %s", format == PatchFormat::Bps ? "BPS" : "IPS",
                        from == HeaderKind::Copier ? "headered" : "headerless",
                        to == HeaderKind::Copier ? "headered" : "headerless")
              << format << from << to;
        }
      }
    }
  }
  void roundTripsAcrossHeaderKinds() {
    QFETCH(PatchFormat, format);
    QFETCH(HeaderKind, originalKind);
    QFETCH(HeaderKind, modifiedKind);
    const QByteArray modifiedGame = ModifiedGame();
    const Result<QByteArray> patch =
        CreatePatch(OfKind(OriginalGame(), originalKind), OfKind(modifiedGame, modifiedKind), format);
    QVERIFY2(patch.ok(), qPrintable(patch.message()));
    QCOMPARE(PatchFormatOf(*patch).value(), format);
    ApplyOptions options;
    if (format == PatchFormat::Ips) {
      // The first game byte changed: the first record is at its file offset.
      QCOMPARE(ReadIps(*patch)->records.front().offset, originalKind == HeaderKind::Copier ? 0x200U : 0U);
      options.ipsMadeFor = originalKind;
    }
    for (const HeaderKind kind : {HeaderKind::Copier, HeaderKind::None}) {
      const QByteArray image = OfKind(OriginalGame(), kind);
      const PatchedImage patched = Applied(*patch, image, options);
      QCOMPARE(patched.format, format);
      QCOMPARE(patched.header, kind);
      QVERIFY(patched.bytes == OfKind(modifiedGame, kind));
      QVERIFY(!patched.resized);
      // The changes to write in place are exactly the bytes that differ,
      // found only where the patch wrote.
      QVERIFY(patched.touched.has_value());
      const QList<qint64> differ = DiffOffsets(image, patched.bytes);
      QList<qint64> inRuns;
      for (const ByteRun& run : patched.runs()) {
        QCOMPARE(run.before.size(), run.after.size());
        for (std::size_t i = 0; i < run.after.size(); ++i) {
          const qint64 at = FileOffsetFor(run.at + std::uint32_t(i), kind);
          inRuns << at;
          QCOMPARE(run.before[i], std::uint8_t(image[at]));
          QCOMPARE(run.after[i], std::uint8_t(patched.bytes[at]));
        }
      }
      QCOMPARE(inRuns, differ);
      QCOMPARE(patched.changedCount(), qint64(differ.size()));
    }
  }

  // The same byte of game data has the same offset, as the editors count
  // it, in either kind of image.
  void changesAreWhereTheEditorsCountThem() {
    QByteArray modified = OriginalGame();
    modified[0x1234] = char(~modified[0x1234]);
    const QByteArray patch = *CreatePatch(OriginalGame(), modified, PatchFormat::Bps);
    for (const HeaderKind kind : {HeaderKind::Copier, HeaderKind::None}) {
      const PatchedImage patched = Applied(patch, OfKind(OriginalGame(), kind));
      QCOMPARE(patched.runs().size(), std::size_t(1));
      QCOMPARE(patched.runs()[0].at, RomOffset(0x1434));
      QCOMPARE(patched.runs()[0].after.size(), std::size_t(1));
    }
  }

  // Another patcher may have made the patch on the file with its header:
  // its CRC then matches the whole file, and the result is its target.
  void bpsMadeWithTheHeaderAppliesToThatKind() {
    const QByteArray original = OfKind(OriginalGame(), HeaderKind::Copier);
    const QByteArray modified = OfKind(ModifiedGame(), HeaderKind::Copier);
    const QByteArray patch = *EncodeBps(original, modified);
    const PatchedImage patched = Applied(patch, original);
    QVERIFY(patched.bytes == modified);
    QVERIFY(patched.touched.has_value());
    QCOMPARE(patched.changedCount(), qint64(DiffOffsets(original, modified).size()));
    QCOMPARE(patched.runs().size(), ChangedRuns(original, modified, HeaderKind::Copier).size());
    const Result<PatchedImage> headerless = Apply(patch, OriginalGame());
    QVERIFY(!headerless.ok());
    QVERIFY2(headerless.message().contains(CrcText(Crc32(original))), qPrintable(headerless.message()));
  }

  void bpsOfAnotherImageGivesBothCrcs_data() {
    QTest::addColumn<HeaderKind>("kind");
    QTest::newRow("headered") << HeaderKind::Copier;
    QTest::newRow("headerless") << HeaderKind::None;
  }
  void bpsOfAnotherImageGivesBothCrcs() {
    QFETCH(HeaderKind, kind);
    const QByteArray patch = *CreatePatch(OriginalGame(), ModifiedGame(), PatchFormat::Bps);
    QByteArray other = OriginalGame();
    other[0x8000] = char(~other[0x8000]);
    const QByteArray image = OfKind(other, kind);
    const Result<PatchedImage> patched = Apply(patch, image);
    QVERIFY(!patched.ok());
    const QString& text = patched.message();
    QVERIFY2(text.contains("expects CRC32 " + CrcText(Crc32(OriginalGame()))), qPrintable(text));
    QVERIFY2(text.contains("this image's is " + CrcText(Crc32(other))), qPrintable(text));
    QCOMPARE(text.contains(CrcText(Crc32(image)) + " with its copier header"), kind == HeaderKind::Copier);
  }

  void bpsAlreadyAppliedIsSaidSo() {
    const QByteArray patch = *CreatePatch(OriginalGame(), ModifiedGame(), PatchFormat::Bps);
    const Result<PatchedImage> patched = Apply(patch, OfKind(ModifiedGame(), HeaderKind::Copier));
    QVERIFY(!patched.ok());
    QVERIFY2(patched.message().contains("has been applied"), qPrintable(patched.message()));
  }

  void bpsMetadataComesBack() {
    const QString text = QStringLiteral("<patch><name>Harder bosses</name></patch>");
    const QByteArray patch = *CreatePatch(OriginalGame(), ModifiedGame(), PatchFormat::Bps, text);
    QCOMPARE(ReadPatch(patch)->metadata(), text);
    QCOMPARE(Applied(patch, OriginalGame()).metadata, text);
    const Result<QByteArray> ips = CreatePatch(OriginalGame(), ModifiedGame(), PatchFormat::Ips, text);
    QVERIFY(!ips.ok());
    QVERIFY2(ips.message().contains("no room for metadata"), qPrintable(ips.message()));
  }

  // IPS offsets are file offsets of an image of the kind the patch was made
  // for: the image's own by default, else the one an option names, moved
  // by 0x200 for an image of the other kind. A record that lands before
  // the game data or past the end is refused with the option that fits.
  void ipsOffsetsAndTheOptionThatFits_data() {
    QTest::addColumn<HeaderKind>("madeFor");
    QTest::addColumn<HeaderKind>("kind");
    QTest::addColumn<std::optional<HeaderKind>>("readFor");
    QTest::addColumn<QString>("refusal");
    const HeaderKind copier = HeaderKind::Copier;
    const HeaderKind none = HeaderKind::None;
    const std::optional<HeaderKind> own;
    QTest::newRow("headered patch, headered image") << copier << copier << own << QString();
    QTest::newRow("headerless patch, headerless image") << none << none << own << QString();
    QTest::newRow("headered patch, headerless image, --headered")
        << copier << none << std::optional(copier) << QString();
    QTest::newRow("headerless patch, headered image, --headerless")
        << none << copier << std::optional(none) << QString();
    QTest::newRow("headered patch, headered image, --headered")
        << copier << copier << std::optional(copier) << QString();
    QTest::newRow("headered patch, headerless image")
        << copier << none << own
        << "The patch reaches 512 bytes (0x200) past the end of this image, read as a headerless image's "
           "offsets; they fit a headered image's offsets, so apply it with --headered.";
    QTest::newRow("headerless patch, headerless image, --headered")
        << none << none << std::optional(copier)
        << "The patch writes at 0x10, which read as a headered image's offsets is inside a copier "
           "header, and this image has none; they fit a headerless image's offsets, so apply it with "
           "--headerless.";
  }
  void ipsOffsetsAndTheOptionThatFits() {
    QFETCH(HeaderKind, madeFor);
    QFETCH(HeaderKind, kind);
    QFETCH(std::optional<HeaderKind>, readFor);
    QFETCH(QString, refusal);
    // Changes near both ends: a shift by the header lands one of them
    // before the game data or past the end.
    QByteArray modifiedGame = OriginalGame();
    modifiedGame[0x10] = '\0';
    modifiedGame[modifiedGame.size() - 1] = '\0';
    // Made as any patcher makes it: the two files compared as they are.
    const QByteArray patch = *EncodeIps(OfKind(OriginalGame(), madeFor), OfKind(modifiedGame, madeFor));
    const Result<PatchedImage> patched = Apply(patch, OfKind(OriginalGame(), kind), {.ipsMadeFor = readFor});
    if (refusal.isEmpty()) {
      QVERIFY2(patched.ok(), qPrintable(patched.message()));
      QVERIFY(patched->bytes == OfKind(modifiedGame, kind));
      QCOMPARE(patched->ipsMadeFor, std::optional(madeFor));
    } else {
      QVERIFY(!patched.ok());
      QCOMPARE(patched.message(), refusal);
    }
  }

  // Read for the wrong kind, every record lands 0x200 off: a patch that
  // keeps the internal checksum right leaves it wrong. Without an option
  // that is refused, naming the option for the kind that keeps it right;
  // an option is taken at its word.
  void ipsChecksumTellsTheKind_data() {
    QTest::addColumn<HeaderKind>("madeFor");
    QTest::addColumn<HeaderKind>("kind");
    QTest::addColumn<std::optional<HeaderKind>>("readFor");
    QTest::addColumn<QString>("refusal");
    const HeaderKind copier = HeaderKind::Copier;
    const HeaderKind none = HeaderKind::None;
    const std::optional<HeaderKind> own;
    QTest::newRow("headered patch, headered image") << copier << copier << own << QString();
    QTest::newRow("headerless patch, headerless image") << none << none << own << QString();
    QTest::newRow("headered patch, headerless image") << copier << none << own << "with --headered.";
    QTest::newRow("headerless patch, headered image") << none << copier << own << "with --headerless.";
    QTest::newRow("headerless patch, headered image, --headered")
        << none << copier << std::optional(copier) << QString();
  }
  void ipsChecksumTellsTheKind() {
    QFETCH(HeaderKind, madeFor);
    QFETCH(HeaderKind, kind);
    QFETCH(std::optional<HeaderKind>, readFor);
    QFETCH(QString, refusal);
    QByteArray modified = OfKind(OriginalGame(), madeFor);
    const qsizetype header = CopierHeaderLength(modified.size());
    modified.replace(header + 0x1000, 4, "\x11\x22\x33\x44");
    modified.replace(header + 0x200000, 3, "abc");
    StampNorthAmericanHeader(modified);
    const QByteArray patch = *EncodeIps(OfKind(OriginalGame(), madeFor), modified);
    const QByteArray image = OfKind(OriginalGame(), kind);
    const Result<PatchedImage> patched = Apply(patch, image, {.ipsMadeFor = readFor});
    if (refusal.isEmpty()) {
      QVERIFY2(patched.ok(), qPrintable(patched.message()));
      const HeaderKind read = readFor.value_or(kind);
      QCOMPARE(patched->ipsMadeFor, std::optional(read));
      if (read == madeFor) QVERIFY(patched->bytes == OfKind(GameOf(modified), kind));
    } else {
      QVERIFY(!patched.ok());
      QVERIFY2(patched.message().startsWith("The patch leaves this image's internal checksum wrong"),
               qPrintable(patched.message()));
      QVERIFY2(patched.message().endsWith(refusal), qPrintable(patched.message()));
    }
  }

  // No IPS patch cuts an image: one with a size after "EOF" smaller than the
  // image is refused, and none is made; a size the image has anyway is no cut.
  void ipsNeverCuts_data() {
    QTest::addColumn<HeaderKind>("kind");
    QTest::addColumn<qint64>("cutTo");
    QTest::addColumn<bool>("taken");
    for (const HeaderKind kind : {HeaderKind::Copier, HeaderKind::None}) {
      const char* name = kind == HeaderKind::Copier ? "headered" : "headerless";
      const qint64 size = OfKind(OriginalGame(), kind).size();
      QTest::addRow("%s, to 768 bytes", name) << kind << qint64(768) << false;
      QTest::addRow("%s, a bank shorter", name) << kind << size - 0x8000 << false;
      QTest::addRow("%s, to its own size", name) << kind << size << true;
    }
  }
  void ipsNeverCuts() {
    QFETCH(HeaderKind, kind);
    QFETCH(qint64, cutTo);
    QFETCH(bool, taken);
    const QByteArray patch = QByteArray("PATCH\x00\x80\x00\x00\x01Z", 11) + "EOF" + char(cutTo >> 16) +
                             char(cutTo >> 8) + char(cutTo);
    const QByteArray image = OfKind(OriginalGame(), kind);
    const Result<PatchedImage> patched = Apply(patch, image);
    QCOMPARE(patched.ok(), taken);
    if (taken) {
      QCOMPARE(patched->bytes.size(), image.size());
      QCOMPARE(patched->bytes[0x8000], 'Z');
    } else {
      QVERIFY2(patched.message().contains("an image is never cut"), qPrintable(patched.message()));
    }
    const Result<QByteArray> made =
        CreatePatch(image, OfKind(OriginalGame().left(0x300000), kind), PatchFormat::Ips);
    QVERIFY(!made.ok());
    QVERIFY2(made.message().contains("make a BPS patch instead"), qPrintable(made.message()));
  }

  void ipsGrowsOnlyWhenAsked_data() {
    QTest::addColumn<HeaderKind>("kind");
    QTest::newRow("headered") << HeaderKind::Copier;
    QTest::newRow("headerless") << HeaderKind::None;
  }
  void ipsGrowsOnlyWhenAsked() {
    QFETCH(HeaderKind, kind);
    const QByteArray grownGame = OriginalGame() + NewBytes(0x200000, 91);
    const QByteArray patch = *CreatePatch(OriginalGame(), grownGame, PatchFormat::Ips);
    const QByteArray image = OfKind(OriginalGame(), kind);
    // Made from a headerless original: read for that kind in either.
    const ApplyOptions options{.ipsMadeFor = HeaderKind::None};
    const Result<PatchedImage> refused = Apply(patch, image, options);
    QVERIFY(!refused.ok());
    QVERIFY2(refused.message().endsWith("it is for a larger image."), qPrintable(refused.message()));
    const PatchedImage grown = Applied(patch, image, {.ipsMadeFor = HeaderKind::None, .grow = true});
    QVERIFY(grown.resized);
    QVERIFY(grown.runs().empty());
    // A copier header's size field says 6 MiB now.
    QVERIFY(grown.bytes == (kind == HeaderKind::Copier ? WithGameData(image, grownGame) : grownGame));
  }

  // A result of another size keeps the size rule of its header kind, or
  // is refused.
  void resultsOfAnotherSize_data() {
    QTest::addColumn<PatchFormat>("format");
    QTest::addColumn<qsizetype>("gameSize");
    QTest::addColumn<bool>("takenHeadered");
    QTest::addColumn<bool>("takenHeaderless");
    QTest::addColumn<QString>("refusal");
    const QString otherKind = QStringLiteral("other header kind");
    // An IPS patch never cuts an image, whatever the size.
    const QString cut = QStringLiteral("an image is never cut");
    QTest::newRow("BPS, grown by banks")
        << PatchFormat::Bps << qsizetype(0x600000) << true << true << otherKind;
    QTest::newRow("BPS, cut by banks")
        << PatchFormat::Bps << qsizetype(0x300000) << true << true << otherKind;
    QTest::newRow("BPS, grown by part of a bank")
        << PatchFormat::Bps << qsizetype(0x400100) << true << false << otherKind;
    QTest::newRow("IPS, cut by banks") << PatchFormat::Ips << qsizetype(0x300000) << false << false << cut;
    QTest::newRow("IPS, cut by a header's length")
        << PatchFormat::Ips << qsizetype(0x3FFE00) << false << false << cut;
  }
  void resultsOfAnotherSize() {
    QFETCH(PatchFormat, format);
    QFETCH(qsizetype, gameSize);
    QFETCH(bool, takenHeadered);
    QFETCH(bool, takenHeaderless);
    QFETCH(QString, refusal);
    QByteArray game = OriginalGame();
    game.resize(gameSize, '\x42');
    // Made on the game data itself: as an image, some of these sizes would
    // read as the other kind.
    const QByteArray patch =
        format == PatchFormat::Bps ? *EncodeBps(OriginalGame(), game) : *EncodeIps(OriginalGame(), game);
    for (const HeaderKind kind : {HeaderKind::Copier, HeaderKind::None}) {
      const QByteArray image = OfKind(OriginalGame(), kind);
      const Result<PatchedImage> patched = Apply(patch, image, {.ipsMadeFor = HeaderKind::None});
      QCOMPARE(patched.ok(), kind == HeaderKind::Copier ? takenHeadered : takenHeaderless);
      if (patched.ok()) {
        QVERIFY(patched->resized);
        QVERIFY(patched->runs().empty());
        QVERIFY(patched->bytes == WithGameData(image, game));
      } else {
        QVERIFY2(patched.message().contains(refusal), qPrintable(patched.message()));
      }
    }
  }

  void neitherFormat() {
    const Result<Patch> patched = ReadPatch("UPS1 and more");
    QVERIFY(!patched.ok());
    QVERIFY2(patched.message().contains("neither a BPS nor an IPS patch"), qPrintable(patched.message()));
  }
};

QTEST_GUILESS_MAIN(TestImagePatch)
#include "tst_image_patch.moc"
