// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemy_records.h"
#include "synthetic_image.h"

#include <QtTest>

using namespace varnel;
using namespace varnel::testing;

namespace {

// The 12 stats bytes and, with a rewards record, its 7 bytes.
QList<qint64> RecordBytes(const EnemyTables& tables, int entry) {
  // Span includes both ends: 4 single stats bytes plus 14 to 21 make 12, and r to r + 6 make 7; a
  // rewards offset of 0 means the entry has no rewards record.
  const qint64 s = tables.statsOffset[std::size_t(entry)];
  QList<qint64> bytes = {s, s + 1, s + 6, s + 7};
  bytes += Span(s + 14, s + 21);
  if (const qint64 r = tables.rewardsOffset[std::size_t(entry)]; r != 0) bytes += Span(r, r + 6);
  return bytes;
}

// Linear search over the field table; gives -1 when no caption matches.
int Field(const char* caption) {
  for (int f = 0; f < kEnemyFieldCount; ++f) {
    if (QLatin1String(EnemyFields[std::size_t(f)].caption) == QLatin1String(caption)) return f;
  }
  return -1;
}

EnemyTables Loaded(const SyntheticImage& image) {
  EnemyTables tables = MakeEnemyTables();
  // qFatal stops the whole test run, not just this test.
  if (!LoadAllEnemies(tables, image.path()).ok) qFatal("load failed");
  return tables;
}

}  // namespace

class TstEnemyRecords : public QObject {
  Q_OBJECT
 private slots:
  void loadReadsEveryField() {
    SyntheticImage image;
    // Little-endian: the bytes 34 12 read as 0x34 | 0x12 << 8 = 4660 for entry 3.
    image.poke(0xC561E, QByteArray("\x34\x12", 2));  // Gato's HP
    const EnemyTables tables = Loaded(image);
    QCOMPARE(tables.values[std::size_t(Field("HP="))][3], 4660);
    for (int i = 0; i < kEnemyCount; ++i) {
      for (int f = 0; f < kEnemyFieldCount; ++f) {
        const EnemyField& field = EnemyFields[std::size_t(f)];
        const qint64 base = field.record == EnemyRecordKind::Stats ? tables.statsOffset[std::size_t(i)]
                                                                   : tables.rewardsOffset[std::size_t(i)];
        const std::int32_t got = tables.values[std::size_t(f)][std::size_t(i)];
        // A base of 0 means the entry has no rewards record.
        if (base == 0) {
          QCOMPARE(got, 0);  // no rewards record: nothing read
          continue;
        }
        const qint64 at = base + field.offset;
        const std::int32_t expected =
            field.width == 2 ? image.byteAt(at) | (image.byteAt(at + 1) << 8) : image.byteAt(at);
        QCOMPARE(got, expected);
      }
    }
  }

  void commitChangesExactlyTheEntrysBytes_data() {
    QTest::addColumn<int>("entry");
    QTest::newRow("Gato") << 3;
    QTest::newRow("Blue Shield, rewards record 63") << 5;
    QTest::newRow("Tank Head, no rewards") << 8;
    QTest::newRow("Magus, last records") << 130;
    QTest::newRow("Nu, first records") << 69;
  }
  void commitChangesExactlyTheEntrysBytes() {
    QFETCH(int, entry);
    SyntheticImage image;
    EnemyTables tables = Loaded(image);
    tables.currentEnemy = entry;
    EnemyFieldTexts texts = EnemyFieldTextsFor(tables, entry);
    // New values that differ from every byte of the pattern.
    for (int f = 0; f < kEnemyFieldCount; ++f) {
      const std::int32_t old = tables.values[std::size_t(f)][std::size_t(entry)];
      const int limit = int(EnemyFields[std::size_t(f)].limit());
      // XOR with the field's full mask changes every bit, so each byte of the record differs: 0x12
      // becomes 0xED, 0x1234 becomes 0xEDCB; it relies on every limit being 255 or 65535.
      texts[std::size_t(f)] = QString::number(limit == 255 ? (old ^ 0xFF) : (old ^ 0xFFFF));
    }
    const EnemyCommit commit = CommitCurrentEnemy(tables, texts, image.path());
    QVERIFY(commit.status.ok);
    // All new values are within their limits, so the texts come back unchanged.
    QCOMPARE(commit.texts, texts);
    // Only the entry's own record bytes may change, and every one of them must.
    QCOMPARE(image.changedOffsets(), RecordBytes(tables, entry));

    EnemyTables reloaded = Loaded(image);
    for (int f = 0; f < kEnemyFieldCount; ++f) {
      if (!tables.hasRewards(entry) && EnemyFields[std::size_t(f)].record == EnemyRecordKind::Rewards) {
        // Rewards fields of an entry with no rewards record reload as 0.
        QCOMPARE(reloaded.values[std::size_t(f)][std::size_t(entry)], 0);
        continue;
      }
      QCOMPARE(reloaded.values[std::size_t(f)][std::size_t(entry)], texts[std::size_t(f)].toInt());
    }
  }

  void commitWithoutChangesWritesTheSameBytes() {
    SyntheticImage image;
    EnemyTables tables = Loaded(image);
    tables.currentEnemy = 42;
    QVERIFY(CommitCurrentEnemy(tables, EnemyFieldTextsFor(tables, 42), image.path()).status.ok);
    // Writing the loaded values back leaves the file identical.
    QCOMPARE(image.contents(), image.original());
  }

  void clampAtCommit_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("LIGHTNING 300") << "LIGHTNING="
                                   << "300"
                                   << "255" << QByteArray("\xFF", 1);
    QTest::newRow("HP 70000") << "HP="
                              << "70000"
                              << "65535" << QByteArray("\xFF\xFF", 2);
    QTest::newRow("MONEY 70000") << "MONEY="
                                 << "70000"
                                 << "65535" << QByteArray("\xFF\xFF", 2);
    // An empty text stays empty on screen but stores 0.
    QTest::newRow("TECH empty") << "TECH="
                                << ""
                                << "" << QByteArray("\x00", 1);
    // Leading zeros stay in the text; the byte stored is 7.
    QTest::newRow("ITEM 007") << "ITEM="
                              << "007"
                              << "007" << QByteArray("\x07", 1);
    QTest::newRow("EXP 65535") << "EXP="
                               << "65535"
                               << "65535" << QByteArray("\xFF\xFF", 2);
  }
  void clampAtCommit() {
    QFETCH(QString, caption);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QByteArray, stored);
    SyntheticImage image;
    EnemyTables tables = Loaded(image);
    tables.currentEnemy = 3;
    const int f = Field(caption.toLatin1().constData());
    EnemyFieldTexts texts = EnemyFieldTextsFor(tables, 3);
    texts[std::size_t(f)] = typed;
    const EnemyCommit commit = CommitCurrentEnemy(tables, texts, image.path());
    QVERIFY(commit.status.ok);
    QCOMPARE(commit.texts[std::size_t(f)], shown);
    const EnemyField& field = EnemyFields[std::size_t(f)];
    const qint64 at =
        (field.record == EnemyRecordKind::Stats ? tables.statsOffset[3] : tables.rewardsOffset[3]) +
        field.offset;
    // The bytes at the field's place in the file must equal the expected stored value.
    QCOMPARE(image.contents().mid(at, stored.size()), stored);
  }

  void entryWithoutRewardsKeepsItsTableValues() {
    SyntheticImage image;
    EnemyTables tables = Loaded(image);
    tables.currentEnemy = 8;  // Tank Head
    EnemyFieldTexts texts = EnemyFieldTextsFor(tables, 8);
    texts[std::size_t(Field("ITEM="))] = QStringLiteral("61");
    QVERIFY(CommitCurrentEnemy(tables, texts, image.path()).status.ok);
    QVERIFY(LoadAllEnemies(tables, image.path()).ok);
    // Reloading leaves the value for an entry with no rewards record as it was in the tables,
    // while the file stays unchanged.
    QCOMPARE(tables.values[std::size_t(Field("ITEM="))][8], 61);  // in the table, never in the file
    QVERIFY(image.changedOffsets().isEmpty());
  }

  void loadSeesOutsideChanges() {
    SyntheticImage image;
    EnemyTables tables = Loaded(image);
    // A byte written behind the tables' back must show up in the next load; 0x2A is 42.
    image.poke(0xC5F76 + 16, QByteArray("\x2A", 1));  // Magus LIGHTNING, by another program
    QVERIFY(LoadAllEnemies(tables, image.path()).ok);
    QCOMPARE(tables.values[std::size_t(Field("LIGHTNING="))][130], 42);
  }

  void headerlessImageGivesTheSameValues() {
    SyntheticImage headered;
    SyntheticImage headerless(kHeaderlessImageSize);
    // The headerless image is the headered one without its first 0x200 bytes; rebase makes that
    // its baseline for changedOffsets.
    headerless.poke(0, headered.original().mid(0x200));
    headerless.rebase();
    EnemyTables a = Loaded(headered);
    EnemyTables b = Loaded(headerless);
    QVERIFY(a.values == b.values);

    b.currentEnemy = 3;
    EnemyFieldTexts texts = EnemyFieldTextsFor(b, 3);
    texts[0] = QStringLiteral("4660");
    QVERIFY(CommitCurrentEnemy(b, texts, headerless.path()).status.ok);
    const QList<qint64> changed = headerless.changedOffsets();
    QVERIFY(!changed.isEmpty());
    // Each write lands 0x200 below the matching byte of the headered image's record.
    for (qint64 at : changed) QVERIFY(RecordBytes(b, 3).contains(at + 0x200));
    QCOMPARE(headerless.contents().mid(0xC561E - 0x200, 2), QByteArray("\x34\x12", 2));
  }

  void failedLoadLeavesTablesAlone() {
    SyntheticImage image;
    EnemyTables tables = Loaded(image);
    const EnemyTables before = tables;
    QVERIFY(!LoadAllEnemies(tables, image.folder() + QStringLiteral("/missing.SMC")).ok);
    // A failed load leaves the values loaded earlier untouched.
    QVERIFY(tables.values == before.values);
  }
};

// The records code is tested without a GUI application.
QTEST_GUILESS_MAIN(TstEnemyRecords)
#include "tst_enemy_records.moc"
