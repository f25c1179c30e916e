// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// What only the character and money tables have: their offsets, SPEED shown
// plus one, MP words limited to a byte. What both editors share is tested
// over both in core/tests/tst_record_tables.cpp.
#include "character_records.h"
#include "image_helpers.h"
#include "numeric_rules.h"
#include "record_steps.h"
#include "synthetic_image.h"

#include <QtTest>

using namespace varnel;
using namespace varnel::testing;

namespace {

// The field index in the character window's order (the money last).
int Field(const char* id) {
  // Money is not among the character table's fields, so it gets the index just past the last of
  // them, kCharacterFieldCount. This matches the window's order, where the money comes last.
  if (qstrcmp(id, "money") == 0) return kCharacterFieldCount;
  // fieldWithId gives -1 for an unknown id. qFatal then stops the whole test run before -1 could
  // be used to index a text list.
  const int f = CharacterTable.fieldWithId(QString::fromLatin1(id));
  if (f < 0) qFatal("no field %s", id);
  return f;
}

// Builds fresh tables and loads every one of them from the image. A failed load stops the run, so
// each test may take the loaded values as read from the file.
CharacterTables Loaded(const SyntheticImage& image) {
  CharacterTables tables = MakeCharacterTables();
  if (!tables.loadAll(image.opened()).ok()) qFatal("load failed");
  return tables;
}

// The current character's texts with one field changed.
QStringList With(const CharacterTables& tables, const char* id, const QString& text) {
  // A copy of the loaded texts, so every other field keeps the text the load showed and only the
  // named slot differs.
  QStringList texts = tables.textsFor(tables.currentEntry());
  texts[Field(id)] = text;
  return texts;
}

const FieldSpec& FieldNamed(const char* id) {
  // The money's spec comes from the money table's own field list. Every other id indexes
  // CharacterFields by the same index Field gives.
  return qstrcmp(id, "money") == 0 ? MoneyFields[0] : CharacterFields[std::size_t(Field(id))];
}

}  // namespace

class TstCharacterRecords : public QObject {
  Q_OBJECT
 private slots:
  void layout() {
    // Each block starts 0x50 bytes after the one before, so character c starts at 0xC0203 + 0x50 *
    // c. Magus, number 6, starts at 0xC0203 + 0x1E0 = 0xC03E3.
    QCOMPARE(CharacterStart[0], 0xC0203);
    for (int c = 1; c < kCharacterCount; ++c) {
      QCOMPARE(CharacterStart[std::size_t(c)] - CharacterStart[std::size_t(c - 1)], 0x50);
    }
    // Magus's block starts at 0xC03E3, and 0xC040A is 0x27 past it, the last byte of the equipment
    // span below.
    QCOMPARE(CharacterTable.fieldStart(FieldNamed("item"), 6)->value, 0xC040Au);  // Magus
    QCOMPARE(MoneyTable.fieldStart(FieldNamed("money"), 0)->value, kPartyMoneyOffset);
    // One past 0x1B02A9, the money's high byte in the rows below, so the money ends the character
    // editor's bytes.
    QCOMPARE(kCharacterImageEnd, 0x1B02AAu);
    QCOMPARE(FieldNamed("weapon").controlName(), QStringLiteral("PROP(38)"));
    QCOMPARE(FieldNamed("money").controlName(), QStringLiteral("PROP(100)"));
  }

  // A commit of each character touches its 16 stats bytes, its 4 equipment
  // bytes and the money, counted here from the block starts.
  void fieldsLieInTheBlockAndTheMoney_data() {
    // Spans are written from each block start. Marle's block starts at 0xC0253: 0xC0253..0xC0262
    // is 16 bytes, and 0xC0277..0xC027A lies 0x24..0x27 into the block. Rows are not in index
    // order, and the sort below makes the order of fields irrelevant.
    QTest::addColumn<int>("character");
    QTest::addColumn<QList<qint64>>("bytes");
    const QList<qint64> money = {0x1B02A8, 0x1B02A9};
    QTest::newRow("Marle") << 1 << Span(0xC0253, 0xC0262) + Span(0xC0277, 0xC027A) + money;
    QTest::newRow("Chrono") << 0 << Span(0xC0203, 0xC0212) + Span(0xC0227, 0xC022A) + money;
    QTest::newRow("Magus") << 6 << Span(0xC03E3, 0xC03F2) + Span(0xC0407, 0xC040A) + money;
  }
  void fieldsLieInTheBlockAndTheMoney() {
    QFETCH(int, character);
    QFETCH(QList<qint64>, bytes);
    // No image is loaded: field offsets come from the table layout alone, given the current entry.
    CharacterTables tables = MakeCharacterTables();
    tables.setCurrentEntry(character);
    QList<qint64> found;
    // fieldCount counts the money too, as the last field, so its two bytes join every character's
    // list.
    for (int f = 0; f < tables.fieldCount(); ++f) {
      const RomOffset at = *tables.fieldStart(f);
      // The spans bear out that int(width) is the byte count, 2 for a word and 1 for a byte. A
      // word field thus covers at and at + 1.
      found += Span(at.value, at.value + int(tables.field(f).width) - 1);
    }
    // After sorting, a byte claimed by two fields shows up twice and fails the compare, as would a
    // gap or a stray byte.
    std::sort(found.begin(), found.end());
    QCOMPARE(found, bytes);
  }

  void loadReadsMarlesHpAndTheMoney() {
    SyntheticImage image;
    // HP is the first word of Marle's block. The bytes 0x34, 0x12, low byte first, read as 0x1234
    // = 4660.
    image.poke(0xC0253, QByteArray("\x34\x12", 2));            // Marle's HP
    // 0x10, 0x27 read as 0x2710 = 10000.
    image.poke(kPartyMoneyOffset, QByteArray("\x10\x27", 2));  // money
    const CharacterTables tables = Loaded(image);
    QCOMPARE(tables.textsFor(1)[Field("hp")], QStringLiteral("4660"));
    QCOMPARE(PartyMoney(tables), 10000);
    // Entry 4 is a character that was never poked, yet its last text still shows the money, read
    // from the one shared money table.
    QCOMPARE(tables.textsFor(4)[Field("money")], QStringLiteral("10000"));
  }

  void zeroBlocksShowZeroExceptSpeed() {
    SyntheticImage image;
    // Zeroes every block at once: kCharacterCount blocks of 0x50 bytes from the first block's
    // start.
    image.poke(0xC0203, QByteArray(0x50 * kCharacterCount, '\0'));
    const QStringList texts = Loaded(image).textsFor(4);
    for (int f = 0; f < kCharacterFieldCount; ++f) {
      // SPEED is shown as stored plus one, so a stored 0 shows as "1". Every other field shows its
      // stored 0.
      QCOMPARE(texts[f], QString(f == Field("speed") ? "1" : "0"));
    }
  }

  void hpRoundTrip() {
    SyntheticImage image;
    CharacterTables tables = Loaded(image);
    tables.setCurrentEntry(1);
    // Commits Marle's loaded texts with only HP changed, so the write must put 4660 back as 0x34,
    // 0x12 at the start of her block.
    QVERIFY(CommitAsking(tables, With(tables, "hp", "4660"), image.opened(), QStringLiteral("Varnel")).ok());
    QCOMPARE(image.contents().mid(0xC0253, 2), QByteArray("\x34\x12", 2));
    QCOMPARE(Loaded(image).textsFor(1)[Field("hp")], QStringLiteral("4660"));
  }

  // Stored speeds 0, 1 and 255 must show as 1, 2 and 256 and write back unchanged.
  void speedRoundTrip_data() {
    QTest::addColumn<int>("stored");
    QTest::newRow("0") << 0;
    QTest::newRow("1") << 1;
    QTest::newRow("255") << 255;
  }
  void speedRoundTrip() {
    QFETCH(int, stored);
    SyntheticImage image;
    // The speed byte of Chrono's block, the first block, found from the field's offset inside a
    // block.
    const qint64 at = 0xC0203 + FieldNamed("speed").offset;
    image.poke(at, QByteArray(1, char(stored)));
    // Called before loading, as in the other tests here that expect a commit to leave the file
    // byte for byte as it was.
    FittingMp(image);
    CharacterTables tables = Loaded(image);
    tables.setCurrentEntry(0);
    const QStringList texts = tables.textsFor(0);
    // stored + 1: a stored 255 shows as "256".
    QCOMPARE(texts[Field("speed")], QString::number(stored + 1));
    const Result<QStringList> commit = CommitAsking(tables, texts, image.opened(), QStringLiteral("Varnel"));
    QVERIFY(commit.ok());
    QCOMPARE(*commit, texts);  // 256 is within SPEED's limit
    // The shown value minus one is written back, so the file equals the original: 256 goes back as
    // 0xFF.
    QCOMPARE(image.contents(), image.original());
  }

  void clampAtCommit_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("stored");
    // Values past a field's limit are clamped both in the text the commit returns and in the bytes
    // it writes. The rows cover word fields limited to a byte, full words, bytes, SPEED's 256,
    // empty text and leading zeros.
    QTest::newRow("MP MAX 300") << "mp_max"
                                << "300"
                                << "255" << QByteArray("\xFF\x00", 2);
    // MP is a word in the file but limited to 255, so 65535 becomes 255 and is stored as 0xFF with
    // a high byte of 0.
    QTest::newRow("MP 65535") << "mp"
                              << "65535"
                              << "255" << QByteArray("\xFF\x00", 2);
    QTest::newRow("HP 70000") << "hp"
                              << "70000"
                              << "65535" << QByteArray("\xFF\xFF", 2);
    QTest::newRow("HP MAX 65535") << "hp_max"
                                  << "65535"
                                  << "65535" << QByteArray("\xFF\xFF", 2);
    QTest::newRow("MONEY 70000") << "money"
                                 << "70000"
                                 << "65535" << QByteArray("\xFF\xFF", 2);
    QTest::newRow("POWER 256") << "power"
                               << "256"
                               << "255" << QByteArray("\xFF", 1);
    // SPEED's limit is 256 as shown; minus one, that stores 0xFF.
    QTest::newRow("SPEED 300") << "speed"
                               << "300"
                               << "256" << QByteArray("\xFF", 1);
    QTest::newRow("SPEED 256") << "speed"
                               << "256"
                               << "256" << QByteArray("\xFF", 1);
    QTest::newRow("SPEED 1") << "speed"
                             << "1"
                             << "1" << QByteArray("\x00", 1);
    // A shown 0 keeps its text and stores 0, the same byte as a typed 1.
    QTest::newRow("SPEED shown 0") << "speed"
                                   << "0"
                                   << "0" << QByteArray("\x00", 1);
    // Empty text stays empty in the returned texts and stores 0.
    QTest::newRow("SPEED empty") << "speed"
                                 << ""
                                 << "" << QByteArray("\x00", 1);
    QTest::newRow("LEVEL empty") << "level"
                                 << ""
                                 << "" << QByteArray("\x00", 1);
    // The returned text keeps the leading zeros as typed; the byte holds 7.
    QTest::newRow("Weapon 007") << "weapon"
                                << "007"
                                << "007" << QByteArray("\x07", 1);
  }
  void clampAtCommit() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QByteArray, stored);
    SyntheticImage image;
    CharacterTables tables = Loaded(image);
    tables.setCurrentEntry(0);
    // The Latin-1 copy is kept in a variable so constData stays valid across both calls below. A
    // temporary from toLatin1 would end with its statement.
    const QByteArray id = field.toLatin1();
    const int f = Field(id.constData());
    const Result<QStringList> commit =
        CommitAsking(tables, With(tables, id.constData(), typed), image.opened(), QStringLiteral("Varnel"));
    QVERIFY(commit.ok());
    QCOMPARE((*commit)[f], shown);
    // The field offsets index the synthetic file as it is, header included; the headerless test
    // subtracts 0x200 from them. stored.size() sets how many bytes to compare: 2 for words, 1 for
    // bytes.
    QCOMPARE(image.contents().mid(tables.fieldStart(f)->value, stored.size()), stored);
  }

  void fieldColourFollowsTheClampLimit_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("whiteUpTo");
    // whiteUpTo is the largest value shown white, which is the field's limit. One more is red and
    // is clamped back down to it.
    QTest::newRow("HP") << "hp" << 65535;
    QTest::newRow("MP") << "mp" << 255;
    QTest::newRow("MP MAX") << "mp_max" << 255;
    QTest::newRow("SPEED") << "speed" << 256;
    QTest::newRow("HIT") << "hit" << 255;
    QTest::newRow("Item") << "item" << 255;
    QTest::newRow("MONEY") << "money" << 65535;
  }
  void fieldColourFollowsTheClampLimit() {
    QFETCH(QString, field);
    QFETCH(int, whiteUpTo);
    const FieldSpec& fieldSpec = FieldNamed(field.toLatin1().constData());
    QCOMPARE(ColourFor(std::uint64_t(whiteUpTo), fieldSpec.limit), FieldColour::White);
    QCOMPARE(ColourFor(std::uint64_t(whiteUpTo) + 1, fieldSpec.limit), FieldColour::Red);
    // Clamping on the text alone gives the same limit: for MP, "256" becomes "255".
    QCOMPARE(ClampFieldText(QString::number(whiteUpTo + 1), fieldSpec.limit), QString::number(whiteUpTo));
  }

  void otherBlocksChangedOutsideSurvive() {
    SyntheticImage image;
    FittingMp(image);
    CharacterTables tables = Loaded(image);
    // Lucca's block is the third: 0xC0203 + 2 * 0x50 = 0xC02A3. The poke comes after the load, so
    // the tables still hold the old HP.
    image.poke(0xC02A3, QByteArray("\x01\x02", 2));  // Lucca's HP, by another program
    tables.setCurrentEntry(1);
    // Marle's texts go back unchanged. The loaded values of other characters must not be written
    // out over the poke.
    QVERIFY(CommitAsking(tables, tables.textsFor(1), image.opened(), QStringLiteral("Varnel")).ok());
    // Only the two poked bytes differ from the original. So the commit wrote neither Marle's
    // unchanged bytes nor Lucca's stale ones.
    QCOMPARE(image.changedOffsets(), (QList<qint64>{0xC02A3, 0xC02A4}));
    QVERIFY(tables.loadAll(image.opened()).ok());
    // 0x01, 0x02, low byte first, read as 0x0201 = 513.
    QCOMPARE(tables.textsFor(2)[Field("hp")], QStringLiteral("513"));
  }
};

QTEST_GUILESS_MAIN(TstCharacterRecords)
#include "tst_character_records.moc"
