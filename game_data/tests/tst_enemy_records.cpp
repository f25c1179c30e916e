// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// What only the enemy table has: its offsets, rewards records that some
// entries lack, and its limits. What both editors share is tested over both
// tables in core/tests/tst_record_tables.cpp.
#include "enemy_records.h"
#include "image_helpers.h"
#include "record_steps.h"
#include "synthetic_image.h"

#include <QtTest>

using namespace varnel;
using namespace varnel::testing;

namespace {

int Field(const char* id) {
  // The enemy table has no field outside it, so any unknown id stops the run.
  const int f = EnemyTable.fieldWithId(QString::fromLatin1(id));
  if (f < 0) qFatal("no field %s", id);
  return f;
}

// Fresh enemy tables, loaded from the image; a failed load stops the run.
EnemyTables Loaded(const SyntheticImage& image) {
  EnemyTables tables = MakeEnemyTables();
  if (!tables.loadAll(image.opened()).ok()) qFatal("load failed");
  return tables;
}

std::int32_t Value(const EnemyTables& tables, int entry, const char* id) {
  // The raw value of table 0 for one entry, taken by column index. It is a number, not the shown
  // text.
  return tables.values(0).row(entry)[std::size_t(Field(id))];
}

}  // namespace

class TstEnemyRecords : public QObject {
  Q_OBJECT
 private slots:
  // The 12 stats bytes and, with a rewards record, its 7 bytes, counted
  // from the roster's record numbers rather than from the field table.
  void fieldsLieInTheEntrysRecords_data() {
    QTest::addColumn<int>("entry");
    QTest::addColumn<qint64>("stats");
    QTest::addColumn<qint64>("rewards");
    // Stats records are 23 bytes from 0xC4900 and rewards records 7 bytes from 0xC6000, each at
    // its record number from the roster. Blue Shield's two numbers differ (stats 62, rewards 63).
    // Tank Head has no rewards record, marked by 0.
    QTest::newRow("Gato") << 3 << qint64(0xC4900 + 23 * 146) << qint64(0xC6000 + 7 * 146);
    QTest::newRow("Blue Shield, rewards record 63")
        << 5 << qint64(0xC4900 + 23 * 62) << qint64(0xC6000 + 7 * 63);
    QTest::newRow("Tank Head, no rewards") << 8 << qint64(0xC4900 + 23 * 173) << qint64(0);
  }
  void fieldsLieInTheEntrysRecords() {
    QFETCH(int, entry);
    QFETCH(qint64, stats);
    QFETCH(qint64, rewards);
    // Of the 23-byte stats record, fields cover bytes 0..1, 6..7 and 14..21: 2 + 2 + 8 = 12 bytes.
    QList<qint64> expected = {stats, stats + 1, stats + 6, stats + 7};
    expected += Span(stats + 14, stats + 21);
    // A rewards record is covered whole, all 7 bytes.
    if (rewards != 0) expected += Span(rewards, rewards + 6);
    QList<qint64> bytes;
    for (const FieldSpec& field : EnemyFields) {
      const std::optional<RomOffset> at = EnemyTable.fieldStart(field, entry);
      // A stats field always has an offset. A rewards field has one only when the entry has a
      // rewards record; otherwise fieldStart gives nullopt.
      QCOMPARE(at.has_value(), field.record == kStatsRecord || rewards != 0);
      if (at) bytes += Span(at->value, at->value + int(field.width) - 1);
    }
    std::sort(bytes.begin(), bytes.end());
    QCOMPARE(bytes, expected);
  }

  void loadReadsGatosHp() {
    SyntheticImage image;
    // Gato's stats record 146 starts at 0xC4900 + 23 * 146 = 0xC561E. HP's bytes 0x34, 0x12 read
    // as 4660.
    image.poke(0xC561E, QByteArray("\x34\x12", 2));
    QCOMPARE(Value(Loaded(image), 3, "hp"), 4660);
  }

  void clampAtCommit_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("stored");
    // Byte fields clamp to 255 and word fields to 65535. Empty text stays empty and stores 0, and
    // leading zeros stay in the text.
    QTest::newRow("LIGHTNING 300") << "lightning"
                                   << "300"
                                   << "255" << QByteArray("\xFF", 1);
    QTest::newRow("HP 70000") << "hp"
                              << "70000"
                              << "65535" << QByteArray("\xFF\xFF", 2);
    QTest::newRow("MONEY 70000") << "money"
                                 << "70000"
                                 << "65535" << QByteArray("\xFF\xFF", 2);
    QTest::newRow("TECH empty") << "tech"
                                << ""
                                << "" << QByteArray("\x00", 1);
    QTest::newRow("ITEM 007") << "item"
                              << "007"
                              << "007" << QByteArray("\x07", 1);
    QTest::newRow("EXP 65535") << "exp"
                               << "65535"
                               << "65535" << QByteArray("\xFF\xFF", 2);
  }
  void clampAtCommit() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QByteArray, stored);
    SyntheticImage image;
    EnemyTables tables = Loaded(image);
    // Gato has a rewards record, so MONEY, EXP and ITEM all have bytes to write.
    tables.setCurrentEntry(3);
    const int f = Field(field.toLatin1().constData());
    QStringList texts = tables.textsFor(3);
    texts[f] = typed;
    const Result<QStringList> commit = CommitAsking(tables, texts, image.opened(), QStringLiteral("Varnel"));
    QVERIFY(commit.ok());
    QCOMPARE((*commit)[f], shown);
    // The field's offset in the file as it is, header included.
    const qint64 at = tables.fieldStart(f)->value;
    QCOMPARE(image.contents().mid(at, stored.size()), stored);
  }

  void entryWithoutRewardsKeepsItsTableValues() {
    SyntheticImage image;
    EnemyTables tables = Loaded(image);
    // Tank Head has no rewards record, so ITEM has no offset and nothing to write to.
    tables.setCurrentEntry(8);  // Tank Head
    QStringList texts = tables.textsFor(8);
    texts[Field("item")] = QStringLiteral("61");
    QVERIFY(CommitAsking(tables, texts, image.opened(), QStringLiteral("Varnel")).ok());
    // Reloading the same tables keeps the 61. A fresh LoadTable gives 0 for a field with no
    // record, as the record tables test checks.
    QVERIFY(tables.loadAll(image.opened()).ok());
    QCOMPARE(Value(tables, 8, "item"), 61);  // in the table, never in the file
    // Nothing at all was written: the typed ITEM had no bytes to go to.
    QVERIFY(image.changedOffsets().isEmpty());
  }

  void loadSeesOutsideChanges() {
    SyntheticImage image;
    EnemyTables tables = Loaded(image);
    // Magus's stats record starts at 0xC5F76, and byte 16 falls in the 14..21 span of byte fields.
    // 0x2A is 42.
    image.poke(0xC5F76 + 16, QByteArray("\x2A", 1));  // Magus LIGHTNING, by another program
    // loadAll rereads the file, so a change made after the first load shows up.
    QVERIFY(tables.loadAll(image.opened()).ok());
    QCOMPARE(Value(tables, 130, "lightning"), 42);
  }
};

QTEST_GUILESS_MAIN(TstEnemyRecords)
#include "tst_enemy_records.moc"
