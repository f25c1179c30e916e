// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemy_records.h"
#include "enemy_roster.h"

#include <QSet>
#include <QtTest>

using namespace varnel;

class TstEnemyRoster : public QObject {
  Q_OBJECT
 private slots:
  // Stats offset = 0xC4900 + 23 * record and rewards offset = 0xC6000 + 7 * record, with 0 for no
  // rewards. Nu holds record 0 of both and Magus record 250 of both. The two Hench entries point
  // at different records, and the *N/A* entry still has both records.
  void examples_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("stats");
    QTest::addColumn<int>("rewards");
    QTest::newRow("Nu") << 69 << "Nu" << 3 << 0xC4900 << 0xC6000;
    QTest::newRow("Magus") << 130 << "Magus" << 4 << 0xC5F76 << 0xC66D6;
    QTest::newRow("Blue Shield") << 5 << "Blue Shield" << 0 << 0xC4E92 << 0xC61B9;
    QTest::newRow("Lavos Core") << 193 << "Lavos Core" << 6 << 0xC5E79 << 0;
    QTest::newRow("Gato") << 3 << "Gato" << 0 << 0xC561E << 0xC63FE;
    QTest::newRow("Tank Head") << 8 << "Tank Head" << 0 << 0xC588B << 0;
    QTest::newRow("Hench 17") << 17 << "Hench" << 1 << 0xC4900 + 23 * 75 << 0xC6000 + 7 * 75;
    QTest::newRow("Hench 83") << 83 << "Hench" << 1 << 0xC4900 + 23 * 5 << 0xC6000 + 7 * 5;
    QTest::newRow("Gold Eaglet own record")
        << 74 << "Gold Eaglet" << 3 << 0xC4900 + 23 * 22 << 0xC6000 + 7 * 22;
    QTest::newRow("Son of Sun own record")
        << 139 << "Son of Sun" << 2 << 0xC4900 + 23 * 246 << 0xC6000 + 7 * 246;
    QTest::newRow("Laser Guard own record")
        << 152 << "Laser Guard" << 2 << 0xC4900 + 23 * 217 << 0xC6000 + 7 * 217;
    QTest::newRow("N/A") << 91 << "*N/A*" << 1 << 0xC4900 + 23 * 100 << 0xC6000 + 7 * 100;
  }
  void examples() {
    QFETCH(int, index);
    QFETCH(QString, name);
    QFETCH(int, page);
    QFETCH(int, stats);
    QFETCH(int, rewards);
    // The index is the entry's position in EnemyRoster, the same number the record tests pass as
    // entry.
    const EnemyEntry& entry = EnemyRoster[std::size_t(index)];
    QCOMPARE(QString::fromUtf8(entry.name), name);
    QCOMPARE(entry.page, page);
    QCOMPARE(StatsOffset(entry), stats);
    QCOMPARE(RewardsOffset(entry), rewards);
  }

  void pagesHoldTheirCounts() {
    // 27 + 51 + 30 + 26 + 28 + 26 + 6 = 194 entries, spread over the seven era pages.
    const int expected[kEraPageCount] = {27, 51, 30, 26, 28, 26, 6};
    int counts[kEraPageCount] = {};
    // Each entry's page indexes counts directly, so every page must lie in 0..kEraPageCount - 1.
    for (const EnemyEntry& e : EnemyRoster) ++counts[e.page];
    for (int p = 0; p < kEraPageCount; ++p) QCOMPARE(counts[p], expected[p]);
    // Captions are compared exactly, including the differing forms of the two B.C. captions.
    QCOMPARE(QString::fromUtf8(EraPageCaptions[3]), QStringLiteral("65,000,000 B.C."));
    QCOMPARE(QString::fromUtf8(EraPageCaptions[4]), QStringLiteral("20000B.C."));
  }

  void entriesWithoutRewards() {
    // 31 entries with no rewards record.
    const QSet<int> none = {8,   9,   29,  50,  84,  109, 110, 113, 115, 125, 140, 147, 148, 149, 153, 154,
                            155, 163, 178, 180, 182, 183, 184, 185, 186, 188, 189, 190, 191, 192, 193};
    for (int i = 0; i < kEnemyCount; ++i) {
      // Checks both ways: each listed entry has RewardsOffset 0, and each unlisted one has a real
      // offset.
      QCOMPARE(RewardsOffset(EnemyRoster[std::size_t(i)]) == 0, none.contains(i));
    }
  }

  void recordsAreDistinctAndInside() {
    QSet<int> statsRecords;
    QSet<qint64> rewardsBytes;
    for (const EnemyEntry& e : EnemyRoster) {
      // Two entries sharing a stats record would fail here, with the later entry's name in the
      // message.
      QVERIFY2(!statsRecords.contains(e.statsRecord), e.name);
      statsRecords.insert(e.statsRecord);
      QVERIFY(StatsOffset(e) != 0);
      // The whole 23-byte record must end at or before kEnemyImageEnd.
      QVERIFY(std::uint32_t(StatsOffset(e)) + kStatsRecordSize <= kEnemyImageEnd);
      if (const std::int32_t r = RewardsOffset(e); r != 0) {
        // A rewards offset must lie a whole number of strides past the base, so it starts exactly
        // on a record.
        QCOMPARE((r - std::int32_t(kRewardsBase)) % std::int32_t(kRewardsStride), 0);
        QVERIFY(std::uint32_t(r) + kRewardsRecordSize <= kEnemyImageEnd);
        // Every byte of each rewards record goes into one set. Two entries with the same or
        // overlapping records would meet a byte already there.
        for (int b = 0; b < kRewardsRecordSize; ++b) {
          QVERIFY2(!rewardsBytes.contains(r + b), e.name);  // no two rewards records overlap
          rewardsBytes.insert(r + b);
        }
      }
    }
    // The editor's highest byte is the last byte of the highest rewards record.
    QCOMPARE(kEnemyImageEnd, kRewardsBase + kRewardsStride * 250 + kRewardsRecordSize);
  }
};

QTEST_GUILESS_MAIN(TstEnemyRoster)
#include "tst_enemy_roster.moc"
