// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shop_item_list.h"
#include "shop_table.h"

#include <QtTest>

using namespace varnel;

// Qt Test cases for the shop table (FindShop, ShopTable) and the shop item names. Each private
// slot runs as one test, and a slot ending in _data supplies the rows for the slot of the same
// name.
class TstShopTable : public QObject {
  Q_OBJECT
 private slots:
  // The loop finds each number from 1 to kShopCount, under its own number. Shop 23 is found by
  // rows() while 24 is not found here, so kShopCount is 23 and 24 is the first number past the
  // end.
  void numbersAndLookup() {
    for (int k = 1; k <= kShopCount; ++k) {
      const ShopEntry* entry = FindShop(k);
      QVERIFY(entry);
      QCOMPARE(entry->number, k);
      QVERIFY(entry->slotCount >= 2 && entry->slotCount <= kShopSlotLimit);
    }
    QVERIFY(!FindShop(0));
    QVERIFY(!FindShop(24));
    QVERIFY(!FindShop(-1));
  }

  void shopsAscendWithTheirGaps() {
    for (int k = 1; k < kShopCount; ++k) {
      const ShopEntry& here = *FindShop(k);
      const ShopEntry& next = *FindShop(k + 1);
      // The unsigned difference is taken before the order check. If the order were broken it would
      // wrap, so the QVERIFY2 below fails first and names k. Example: shop 18 ends at 0xC2F38 and
      // shop 19 starts at 0xC2F3B, so 0x3B - 0x38 - 1 = 2.
      const std::uint32_t between = next.firstOffset - here.lastOffset() - 1;
      QVERIFY2(next.firstOffset > here.lastOffset(), qPrintable(QString::number(k)));
      // Shops 17 and 18 touch, with a gap of 0. Shops 18 and 19 have a gap of 2, and every other
      // neighbouring pair has a gap of 1.
      const std::uint32_t expected = k == 17 ? 0 : k == 18 ? 2 : 1;
      QCOMPARE(between, expected);
    }
    QCOMPARE(FindShop(18)->firstOffset, 0xC2F35u);
    QCOMPARE(FindShop(17)->lastOffset(), 0xC2F34u);
    QCOMPARE(FindShop(18)->lastOffset(), 0xC2F38u);
    QCOMPARE(FindShop(19)->firstOffset, 0xC2F3Bu);
  }

  void slotBytesSpanTheShopArea() {
    int total = 0;
    for (const ShopEntry& e : ShopTable) total += e.slotCount;
    // The total and the gaps account for the whole span. 180 slot bytes plus the 22 gap bytes (20
    // of 1, one of 0, one of 2) make 202, which is 0xC2F66 - 0xC2E9D + 1.
    QCOMPARE(total, 180);
    QCOMPARE(ShopTable.front().firstOffset, 0xC2E9Du);
    QCOMPARE(ShopTable.back().lastOffset(), 0xC2F66u);
    // kShopImageEnd is one past the last slot byte, so the shop area is the half-open range up to
    // it.
    QCOMPARE(kShopImageEnd, ShopTable.back().lastOffset() + 1);
  }

  // Columns are added in the order that rows() fetches them. Captions are compared as exact text,
  // including shop 3's leading apostrophe and shop 22's empty caption. Rows 5 and 6 sit on either
  // side of the blankSpare boundary.
  void rows_data() {
    QTest::addColumn<int>("shop");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<uint>("first");
    QTest::addColumn<int>("slotBytes");
    QTest::addColumn<bool>("blank");
    QTest::newRow("1") << 1 << "Melchior's Weapon Millenial Fair, 1000 AD" << 0xC2E9Du << 2 << true;
    QTest::newRow("3 apostrophe") << 3 << "'Porre Market, 1000 AD" << 0xC2EA9u << 9 << true;
    QTest::newRow("5 last to blank") << 5 << "Fritz's Shop, Truce 1000 AD" << 0xC2EBBu << 9 << true;
    QTest::newRow("6 first to keep") << 6 << "Dorino Village market, 600 AD" << 0xC2EC5u << 5 << false;
    QTest::newRow("7") << 7 << "Porre Village Market, 600 AD" << 0xC2ECBu << 7 << false;
    QTest::newRow("8") << 8 << "Zeal Enhasa, 12,000 BC" << 0xC2ED3u << 7 << false;
    QTest::newRow("10 all slots") << 10 << "Last Village, 12,000 BC (After Fall of Zeal & Dalton is Defeated)"
                                  << 0xC2EDFu << 16 << false;
    QTest::newRow("12 long")
        << 12
        << "Enhansa Shop, Kajar Shop, and Last Village Shop (after fall of Zeal)... All these shops "
           "have the same"
        << 0xC2EFDu << 7 << false;
    QTest::newRow("14") << 14 << "Terra Cave, 12,000 BC" << 0xC2F10u << 15 << false;
    QTest::newRow("18 lene") << 18 << "Item Tent lene square" << 0xC2F35u << 4 << false;
    QTest::newRow("22 empty") << 22 << "" << 0xC2F5Du << 4 << false;
    QTest::newRow("23") << 23 << "Black Omen (Nu's Shop)" << 0xC2F62u << 5 << false;
  }
  void rows() {
    QFETCH(int, shop);
    QFETCH(QString, caption);
    QFETCH(uint, first);
    QFETCH(int, slotBytes);
    QFETCH(bool, blank);
    // Every shop number in the rows is one that numbersAndLookup shows FindShop finds, so the
    // dereference has a target.
    const ShopEntry& e = *FindShop(shop);
    QCOMPARE(e.captionText(), caption);
    QCOMPARE(e.firstOffset, first);
    QCOMPARE(e.slotCount, slotBytes);
    QCOMPARE(e.blankSpare, blank);
  }

  void onlyTheFirstFiveShopsBlank() {
    // blankSpare must be true exactly for shops 1 to 5 and false from 6 on. This matches rows 5
    // and 6.
    for (const ShopEntry& e : ShopTable) QCOMPARE(e.blankSpare, e.number <= 5);
  }

  void itemList() {
    const QStringList names = ShopItemNames();
    QCOMPARE(names.size(), 232);
    QCOMPARE(names[0], QStringLiteral("Nothing0"));
    QCOMPARE(names[1], QStringLiteral("WoodSword"));
    QCOMPARE(names[146], QStringLiteral("R'bowHelm"));
    QCOMPARE(names[231], QStringLiteral("2Feathers"));
    QCOMPARE(names[74], QStringLiteral("Nothing1(x)"));
    QCOMPARE(names[217], QStringLiteral("C.Trigger"));
    // The failure message prints the offending name, so a failing name is visible in the test log.
    for (const QString& name : names) QVERIFY2(!name.contains(QLatin1Char(' ')), qPrintable(name));
  }

  // Names repeat at several indices, and the list keeps each copy at its own index. Matching is
  // exact, so "Nothing" does not count "Nothing0" or "Nothing1(x)".
  void duplicatesKeepTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("Masamune") << "Masamune" << QList<int>{61, 66, 82};
    QTest::newRow("Slasher") << "Slasher" << QList<int>{16, 84};
    QTest::newRow("Fist") << "Fist" << QList<int>{68, 69, 70};
    QTest::newRow("Nothing") << "Nothing" << QList<int>{58, 73, 148};
  }
  void duplicatesKeepTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QList<int>, ids);
    QList<int> found;
    const QStringList names = ShopItemNames();
    for (int i = 0; i < names.size(); ++i) {
      // Indices are appended in rising order, so `found` can be compared directly with the
      // ascending expected lists.
      if (names[i] == name) found.append(i);
    }
    QCOMPARE(found, ids);
  }
};

// The .moc include is needed because the Q_OBJECT class is defined in this .cpp file. The macro
// builds a main() without a GUI application.
QTEST_GUILESS_MAIN(TstShopTable)
#include "tst_shop_table.moc"
