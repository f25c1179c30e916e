// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "character_records.h"
#include "numeric_rules.h"
#include "scripted_dialogs.h"
#include "synthetic_image.h"

#include <QtTest>

using namespace varnel;
using namespace varnel::testing;

namespace {

// Finds a field by its caption in CharacterFields order. qFatal ends the run, so a misspelt
// caption cannot pass silently.
int Field(const char* caption) {
  for (int f = 0; f < kCharacterFieldCount; ++f) {
    if (QLatin1String(CharacterFields[std::size_t(f)].caption) == QLatin1String(caption)) return f;
  }
  qFatal("no field %s", caption);
}

// Gives fresh tables loaded from the image; a failed load ends the run.
CharacterTables Loaded(const SyntheticImage& image) {
  CharacterTables tables = MakeCharacterTables();
  if (!LoadAllCharacters(tables, image.path()).ok) qFatal("load failed");
  return tables;
}

// The current character's texts with one field changed.
CharacterFieldTexts With(const CharacterTables& tables, const char* caption, const QString& text) {
  CharacterFieldTexts texts = CharacterFieldTextsFor(tables, tables.CurrentCharacter);
  texts[std::size_t(Field(caption))] = text;
  return texts;
}

// The pattern's MP words exceed 255, which a commit clamps; a game image's
// never do. Gives every character MP values that fit, as the reference.
void FittingMp(SyntheticImage& image, qint64 header = 0x200) {
  // Each block start s is given for a 0x200-byte header, so s - 0x200 + header finds it in the
  // image at hand. Bytes 5 and 7 of each block are the high bytes of the MP and MP MAX words;
  // zeroing them keeps both at or below 255.
  for (const std::int32_t s : CharacterStart) {
    image.poke(s - 0x200 + header + 5, QByteArray(1, '\0'));
    image.poke(s - 0x200 + header + 7, QByteArray(1, '\0'));
  }
  // rebase makes the poked contents the baseline, so original() and changedOffsets() no longer
  // count these bytes.
  image.rebase();
}

// Little-endian: bytes 0x34 0x12 read as 0x1234 = 4660.
int Word(const SyntheticImage& image, qint64 at) { return image.byteAt(at) | (image.byteAt(at + 1) << 8); }

}  // namespace

class TstCharacterRecords : public QObject {
  Q_OBJECT
 private slots:
  // Blocks are 0x50 apart, so Magus's block starts at 0xC0203 + 6 * 0x50 = 0xC03E3, and Item at
  // 0x27 lies at 0xC040A. The money has one offset for every character, and index 16 matches no
  // field.
  void layout() {
    QCOMPARE(CharacterStart[0], 0xC0203);
    for (int c = 1; c < kCharacterCount; ++c) {
      QCOMPARE(CharacterStart[std::size_t(c)] - CharacterStart[std::size_t(c - 1)], 0x50);
    }
    QCOMPARE(CharacterFieldOffset(Field("Item"), 6), 0xC040Au);  // Magus
    QCOMPARE(CharacterFieldOffset(Field("MONEY="), 3), kPartyMoneyOffset);
    QCOMPARE(kCharacterImageEnd, 0x1B02AAu);
    QCOMPARE(CharacterFieldWithIndex(38), Field("Weapon"));
    QCOMPARE(CharacterFieldWithIndex(100), kMoneyField);
    QCOMPARE(CharacterFieldWithIndex(16), -1);
  }

  void loadReadsEveryField() {
    SyntheticImage image;
    // 0x1234 = 4660 and 0x2710 = 10000. The loop then checks every block field against the raw
    // bytes, with SPEED one higher.
    image.poke(0xC0253, QByteArray("\x34\x12", 2));            // Marle's HP
    image.poke(kPartyMoneyOffset, QByteArray("\x10\x27", 2));  // money
    const CharacterTables tables = Loaded(image);
    QCOMPARE(tables.values[std::size_t(Field("HP="))][1], 4660);
    QCOMPARE(tables.PartyMoney, 10000);
    for (int c = 0; c < kCharacterCount; ++c) {
      for (int f = 0; f < kMoneyField; ++f) {
        const CharacterField& field = CharacterFields[std::size_t(f)];
        const qint64 at = CharacterStart[std::size_t(c)] + field.index;
        std::int32_t expected = field.width == 2 ? Word(image, at) : image.byteAt(at);
        if (field.index == kSpeedIndex) ++expected;
        QCOMPARE(tables.values[std::size_t(f)][std::size_t(c)], expected);
      }
    }
  }

  // All 0x50 * 7 block bytes become zero, and character 4's texts are checked. SPEED shows 1,
  // because it is shown as stored + 1.
  void zeroBlocksShowZeroExceptSpeed() {
    SyntheticImage image;
    image.poke(0xC0203, QByteArray(0x50 * kCharacterCount, '\0'));
    const CharacterTables tables = Loaded(image);
    const CharacterFieldTexts texts = CharacterFieldTextsFor(tables, 4);
    for (int f = 0; f < kMoneyField; ++f) {
      QCOMPARE(texts[std::size_t(f)], QString(f == Field("SPEED=") ? "1" : "0"));
    }
  }

  // A character's 20 bytes are offsets 0 to 15 and 0x24 to 0x27 of its block; for Marle that is
  // 0xC0203 + 0x50 = 0xC0253 onward. The money adds 0x1B02A8 and 0x1B02A9. Spans include both
  // ends.
  void savingChangesExactlyTheCharactersBytes_data() {
    QTest::addColumn<int>("character");
    QTest::addColumn<QList<qint64>>("bytes");
    const QList<qint64> money = {0x1B02A8, 0x1B02A9};
    QTest::newRow("Marle") << 1 << Span(0xC0253, 0xC0262) + Span(0xC0277, 0xC027A) + money;
    QTest::newRow("Chrono") << 0 << Span(0xC0203, 0xC0212) + Span(0xC0227, 0xC022A) + money;
    QTest::newRow("Magus") << 6 << Span(0xC03E3, 0xC03F2) + Span(0xC0407, 0xC040A) + money;
  }
  // SPEED is flipped on its stored byte: shown 11, stored 10, 10 ^ 255 = 245, shown 246. Nothing
  // exceeds a limit, so the commit returns the texts unchanged, only the listed bytes change, and
  // a reload shows the same texts.
  void savingChangesExactlyTheCharactersBytes() {
    QFETCH(int, character);
    QFETCH(QList<qint64>, bytes);
    SyntheticImage image;
    CharacterTables tables = Loaded(image);
    tables.CurrentCharacter = character;
    // New values whose every byte differs from the pattern.
    CharacterFieldTexts texts = CharacterFieldTextsFor(tables, character);
    for (int f = 0; f < kCharacterFieldCount; ++f) {
      const CharacterField& field = CharacterFields[std::size_t(f)];
      const int old = texts[std::size_t(f)].toInt();
      int now = 0;
      if (field.index == kSpeedIndex) {
        now = ((old - 1) ^ 0xFF) + 1;
      } else if (field.width == 2 && field.limit == kByteLimit) {
        now = (old & 0xFF) ^ 0xFF;  // MP: the high byte becomes 0, never in the pattern
      } else {
        now = old ^ (field.width == 2 ? 0xFFFF : 0xFF);
      }
      texts[std::size_t(f)] = QString::number(now);
    }
    const CharacterCommit commit = CommitCurrentCharacter(tables, texts, image.path());
    QVERIFY(commit.status.ok);
    QCOMPARE(commit.texts, texts);
    QCOMPARE(image.changedOffsets(), bytes);

    const CharacterTables reloaded = Loaded(image);
    QCOMPARE(CharacterFieldTextsFor(reloaded, character), texts);
  }

  void hpRoundTrip() {
    SyntheticImage image;
    CharacterTables tables = Loaded(image);
    tables.CurrentCharacter = 1;
    // 4660 is written as 0x34 0x12 at Marle's HP.
    QVERIFY(CommitCurrentCharacter(tables, With(tables, "HP=", "4660"), image.path()).status.ok);
    QCOMPARE(image.contents().mid(0xC0253, 2), QByteArray("\x34\x12", 2));
    QCOMPARE(Loaded(image).values[std::size_t(Field("HP="))][1], 4660);
  }

  // Without FittingMp, the commit would clamp the pattern's MP words and change bytes.
  void commitWithoutChangesWritesTheSameBytes() {
    SyntheticImage image;
    FittingMp(image);
    CharacterTables tables = Loaded(image);
    tables.CurrentCharacter = 2;
    QVERIFY(CommitCurrentCharacter(tables, CharacterFieldTextsFor(tables, 2), image.path()).status.ok);
    QCOMPARE(image.contents(), image.original());
  }

  void speedRoundTrip_data() {
    QTest::addColumn<int>("stored");
    QTest::newRow("0") << 0;
    QTest::newRow("1") << 1;
    QTest::newRow("255") << 255;
  }
  // Stored 255 shows as 256, which is exactly SPEED's limit, so it is stored back as 255. Stored 0
  // shows as 1.
  void speedRoundTrip() {
    QFETCH(int, stored);
    SyntheticImage image;
    const qint64 at = 0xC0203 + kSpeedIndex;
    image.poke(at, QByteArray(1, char(stored)));
    FittingMp(image);
    CharacterTables tables = Loaded(image);
    const CharacterFieldTexts texts = CharacterFieldTextsFor(tables, 0);
    QCOMPARE(texts[std::size_t(Field("SPEED="))], QString::number(stored + 1));
    const CharacterCommit commit = CommitCurrentCharacter(tables, texts, image.path());
    QVERIFY(commit.status.ok);
    QCOMPARE(commit.texts, texts);  // 256 is within SPEED's limit
    QCOMPARE(image.contents(), image.original());
  }

  // Rows give the typed text, the text after clamping and the bytes then written. SPEED 300 clamps
  // to 256 and stores 255. A shown 0 or 1 stores 0. Empty text stays empty and stores 0. "007"
  // keeps its zeros but stores 7.
  void clampAtCommit_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("MP MAX 300") << "MP MAX="
                                << "300"
                                << "255" << QByteArray("\xFF\x00", 2);
    QTest::newRow("MP 65535") << "MP="
                              << "65535"
                              << "255" << QByteArray("\xFF\x00", 2);
    QTest::newRow("HP 70000") << "HP="
                              << "70000"
                              << "65535" << QByteArray("\xFF\xFF", 2);
    QTest::newRow("HP MAX 65535") << "HP MAX="
                                  << "65535"
                                  << "65535" << QByteArray("\xFF\xFF", 2);
    QTest::newRow("MONEY 70000") << "MONEY="
                                 << "70000"
                                 << "65535" << QByteArray("\xFF\xFF", 2);
    QTest::newRow("POWER 256") << "POWER="
                               << "256"
                               << "255" << QByteArray("\xFF", 1);
    QTest::newRow("SPEED 300") << "SPEED="
                               << "300"
                               << "256" << QByteArray("\xFF", 1);
    QTest::newRow("SPEED 256") << "SPEED="
                               << "256"
                               << "256" << QByteArray("\xFF", 1);
    QTest::newRow("SPEED 1") << "SPEED="
                             << "1"
                             << "1" << QByteArray("\x00", 1);
    QTest::newRow("SPEED shown 0") << "SPEED="
                                   << "0"
                                   << "0" << QByteArray("\x00", 1);
    QTest::newRow("SPEED empty") << "SPEED="
                                 << ""
                                 << "" << QByteArray("\x00", 1);
    QTest::newRow("LEVEL empty") << "LEVEL="
                                 << ""
                                 << "" << QByteArray("\x00", 1);
    QTest::newRow("Weapon 007") << "Weapon"
                                << "007"
                                << "007" << QByteArray("\x07", 1);
  }
  void clampAtCommit() {
    QFETCH(QString, caption);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QByteArray, stored);
    SyntheticImage image;
    CharacterTables tables = Loaded(image);
    tables.CurrentCharacter = 0;
    const QByteArray name = caption.toLatin1();
    const int f = Field(name.constData());
    const CharacterCommit commit =
        CommitCurrentCharacter(tables, With(tables, name.constData(), typed), image.path());
    QVERIFY(commit.status.ok);
    QCOMPARE(commit.texts[std::size_t(f)], shown);
    QCOMPARE(image.contents().mid(CharacterFieldOffset(f, 0), stored.size()), stored);
  }

  void fieldColourFollowsTheClampLimit_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("whiteUpTo");
    QTest::newRow("HP") << "HP=" << 65535;
    QTest::newRow("MP") << "MP=" << 255;
    QTest::newRow("MP MAX") << "MP MAX=" << 255;
    QTest::newRow("SPEED") << "SPEED=" << 256;
    QTest::newRow("HIT") << "HIT" << 255;
    QTest::newRow("Item") << "Item" << 255;
    QTest::newRow("MONEY") << "MONEY=" << 65535;
  }
  // A value at the limit is white, one above it is red, and clamping one above gives the limit
  // back.
  void fieldColourFollowsTheClampLimit() {
    QFETCH(QString, caption);
    QFETCH(int, whiteUpTo);
    const CharacterField& field = CharacterFields[std::size_t(Field(caption.toLatin1().constData()))];
    QCOMPARE(ColourFor(std::uint64_t(whiteUpTo), field.limit), FieldColour::White);
    QCOMPARE(ColourFor(std::uint64_t(whiteUpTo) + 1, field.limit), FieldColour::Red);
    QCOMPARE(ClampFieldText(QString::number(whiteUpTo + 1), field.limit), QString::number(whiteUpTo));
  }

  // Lucca's block lies at 0xC0203 + 2 * 0x50 = 0xC02A3. Committing Marle's unchanged values leaves
  // those bytes as the other program wrote them, and a reload reads 0x0201 for field 0 of
  // character 2.
  void otherBlocksChangedOutsideSurvive() {
    SyntheticImage image;
    FittingMp(image);
    CharacterTables tables = Loaded(image);
    image.poke(0xC02A3, QByteArray("\x01\x02", 2));  // Lucca's HP, by another program
    tables.CurrentCharacter = 1;
    QVERIFY(CommitCurrentCharacter(tables, CharacterFieldTextsFor(tables, 1), image.path()).status.ok);
    QCOMPARE(image.changedOffsets(), (QList<qint64>{0xC02A3, 0xC02A4}));
    QVERIFY(LoadAllCharacters(tables, image.path()).ok);
    QCOMPARE(tables.values[0][2], 0x0201);
  }

  // The headerless image holds the same bytes from 0x200 onward, so every offset is 0x200 lower.
  // Marle's HP is then written at 0xC0053.
  void headerlessImageGivesTheSameValues() {
    SyntheticImage headered;
    FittingMp(headered);
    SyntheticImage headerless(kHeaderlessImageSize);
    headerless.poke(0, headered.original().mid(0x200));
    FittingMp(headerless, 0);
    CharacterTables a = Loaded(headered);
    CharacterTables b = Loaded(headerless);
    QVERIFY(a.values == b.values);
    QCOMPARE(a.PartyMoney, b.PartyMoney);

    b.CurrentCharacter = 1;
    QVERIFY(CommitCurrentCharacter(b, With(b, "HP=", "4660"), headerless.path()).status.ok);
    QCOMPARE(headerless.changedOffsets(), (QList<qint64>{0xC0253 - 0x200, 0xC0254 - 0x200}));
    QCOMPARE(headerless.contents().mid(0xC0253 - 0x200, 2), QByteArray("\x34\x12", 2));
  }

  // The load of a missing file fails, and the values and money stay as they were.
  void failedLoadLeavesTablesAlone() {
    SyntheticImage image;
    CharacterTables tables = Loaded(image);
    const CharacterTables before = tables;
    QVERIFY(!LoadAllCharacters(tables, image.folder() + QStringLiteral("/missing.SMC")).ok);
    QVERIFY(tables.values == before.values);
    QCOMPARE(tables.PartyMoney, before.PartyMoney);
  }

  // The image starts read-only. The scripted failure dialog answers Retry once and makes the image
  // writable, so RunGuarded runs the commit a second time. Character 5's MP MAX lies at 0xC0203 +
  // 5 * 0x50 + 6 = 0xC0399 and gets 0xFF 0x00.
  void retriedCommitGivesTheSameResult() {
    SyntheticImage image;
    CharacterTables tables = Loaded(image);
    tables.CurrentCharacter = 5;
    const CharacterFieldTexts typed = With(tables, "MP MAX=", "300");
    image.setWritable(false);
    ScriptedDialogs dialogs;
    dialogs.failureAnswers = {FailureChoice::Retry};
    dialogs.onFailure = [&] { image.setWritable(true); };
    CharacterCommit commit;
    QVERIFY(RunGuarded(QStringLiteral("Varnel"), [&] {
      commit = CommitCurrentCharacter(tables, typed, image.path());
      return commit.status;
    }));
    QCOMPARE(dialogs.count(QStringLiteral("failure")), 1);
    QCOMPARE(commit.texts[std::size_t(Field("MP MAX="))], QStringLiteral("255"));
    QCOMPARE(image.contents().mid(0xC0393 + 6, 2), QByteArray("\xFF\x00", 2));
  }
};

// These tests drive only the record layer, so no GUI application is started.
QTEST_GUILESS_MAIN(TstCharacterRecords)
#include "tst_character_records.moc"
