// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "copier_header.h"
#include "synthetic_image.h"

#include <QtTest>

using namespace varnel;
using namespace varnel::testing;

// Checks the header length rule, taking the game data out, adding and stripping a header, and
// putting new game data under an image's header.
class TestCopierHeader : public QObject {
  Q_OBJECT

 private slots:
  void headerLengthFollowsTheSizeRule_data() {
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<qsizetype>("header");
    // Per these rows, sizes of whole 32 KiB banks, and empty, have no header; the 0x400100 row
    // shows that a remainder other than 0x200 still counts as a 0x200 header.
    QTest::newRow("headerless 4 MiB") << qsizetype(0x400000) << qsizetype(0);
    QTest::newRow("headered 4 MiB") << qsizetype(0x400200) << qsizetype(0x200);
    QTest::newRow("one bank") << qsizetype(0x8000) << qsizetype(0);
    QTest::newRow("odd size") << qsizetype(0x400100) << qsizetype(0x200);
    QTest::newRow("empty") << qsizetype(0) << qsizetype(0);
  }
  void headerLengthFollowsTheSizeRule() {
    QFETCH(qsizetype, size);
    QFETCH(qsizetype, header);
    QCOMPARE(CopierHeaderLength(size), header);
    const QByteArray image(size, 'x');
    // The game data is the image less exactly its header.
    QCOMPARE(GameDataOf(image)->size(), size - header);
  }

  void tooShortForItsHeader() {
    // At 0x100 bytes the rule gives a 0x200 header, which the image is too short to hold.
    const Result<QByteArrayView> game = GameDataOf(QByteArray(0x100, 'x'));
    QVERIFY(!game.ok());
    QVERIFY2(game.message().contains("too short"), qPrintable(game.message()));
  }

  // Zeros but for the size in 8 KiB units, low byte first; taken off again,
  // the game data is as it was.
  void addThenStripGivesTheImageBack_data() {
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<QByteArray>("sizeField");
    // The field is the game size over 0x2000, low byte first: 0x400000 gives 0x200, written
    // "\x00\x02"; 6 MiB gives 0x300, and one bank gives 4.
    QTest::newRow("4 MiB") << qsizetype(0x400000) << QByteArray("\x00\x02", 2);
    QTest::newRow("6 MiB") << qsizetype(0x600000) << QByteArray("\x00\x03", 2);
    QTest::newRow("one bank") << qsizetype(0x8000) << QByteArray("\x04\x00", 2);
  }
  void addThenStripGivesTheImageBack() {
    QFETCH(qsizetype, size);
    QFETCH(QByteArray, sizeField);
    const QByteArray headerless = PatternBytes(size);
    const Result<QByteArray> headered = AddCopierHeader(headerless);
    QVERIFY2(headered.ok(), qPrintable(headered.message()));
    QCOMPARE(headered->size(), size + 0x200);
    QCOMPARE(headered->left(2), sizeField);
    QCOMPARE(headered->mid(2, 0x1FE), QByteArray(0x1FE, '\0'));
    QVERIFY(headered->mid(0x200) == headerless);
    // The headered size then reads as copier-headered under the rule.
    QCOMPARE(HeaderKindForSize(headered->size()), HeaderKind::Copier);
    const Result<QByteArray> stripped = StripCopierHeader(*headered);
    QVERIFY(stripped.ok());
    QVERIFY(*stripped == headerless);
  }

  void eachWayRefusesTheKindItWouldMake_data() {
    QTest::addColumn<bool>("strip");
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<QString>("reason");
    // Stripping needs a header, and adding needs none.
    QTest::newRow("strip a headerless image") << true << qsizetype(0x400000) << "no copier header";
    QTest::newRow("add to a headered image") << false << qsizetype(0x400200) << "already has";
  }
  void eachWayRefusesTheKindItWouldMake() {
    QFETCH(bool, strip);
    QFETCH(qsizetype, size);
    QFETCH(QString, reason);
    const QByteArray image = PatternBytes(size);
    const Result<QByteArray> made = strip ? StripCopierHeader(image) : AddCopierHeader(image);
    QVERIFY(!made.ok());
    QVERIFY2(made.message().contains(reason), qPrintable(made.message()));
  }

  // An image's own header is kept byte for byte: only its size field
  // follows the game data, and only when that changes size.
  void newGameDataKeepsTheImagesHeader_data() {
    QTest::addColumn<qsizetype>("gameSize");
    QTest::addColumn<QByteArray>("sizeField");
    // At the same size, the odd field "\xAB\xCD" stays as it was.
    QTest::newRow("same size") << qsizetype(0x400000) << QByteArray("\xAB\xCD");
    QTest::newRow("grown") << qsizetype(0x600000) << QByteArray("\x00\x03", 2);
  }
  void newGameDataKeepsTheImagesHeader() {
    QFETCH(qsizetype, gameSize);
    QFETCH(QByteArray, sizeField);
    // The first 0x200 pattern bytes stand as the header.
    QByteArray image = PatternBytes(0x400200);  // a header of pattern bytes, size field too
    // A size field that matches no size shows whether it was rewritten.
    image[0] = '\xAB';
    image[1] = '\xCD';
    const QByteArray game(gameSize, 'g');
    const QByteArray made = WithGameData(image, game);
    QCOMPARE(made.size(), gameSize + 0x200);
    QCOMPARE(made.left(2), sizeField);
    QVERIFY(made.mid(2, 0x1FE) == image.mid(2, 0x1FE));
    QVERIFY(made.mid(0x200) == game);
    // A headerless image gives the game data alone.
    QVERIFY(WithGameData(image.mid(0x200), game) == game);
  }
};

QTEST_GUILESS_MAIN(TestCopierHeader)
#include "tst_copier_header.moc"
