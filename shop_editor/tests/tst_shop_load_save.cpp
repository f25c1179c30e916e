// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "kill_points.h"
#include "rom_header.h"
#include "scripted_questions.h"
#include "shop_load_save.h"
#include "synthetic_image.h"

#include <QFile>
#include <QtTest>

using namespace varnel;
using namespace varnel::testing;

namespace {

QList<qint64> SlotOffsets(const ShopEntry& e) { return Span(e.firstOffset, e.lastOffset()); }

// Every value changed, so every slot's byte must show in the diff.
ShopSlots Flipped(const ShopSlots& slotBytes) {
  ShopSlots out = slotBytes;
  for (std::uint8_t& b : out) b = std::uint8_t(b ^ 0x5A);
  return out;
}

ShopSlots Loaded(const QString& path, int shop) {
  ShopSlots slotBytes;
  OpenImage image(ImageFile::At(path));
  if (!TakeValue(LoadShop(image, shop), slotBytes).ok()) qFatal("load failed");
  return slotBytes;
}

// Saves `chosen` for `shop` over what the file holds now.
Status Save(const QString& path, int shop, const ShopSlots& chosen) {
  ShopSlots loaded;
  OpenImage image(ImageFile::At(path));
  if (!TakeValue(LoadShop(image, shop), loaded).ok()) loaded.clear();
  ScriptedQuestions questions;
  return Status::From(SaveShop(image, shop, {loaded, chosen}, questions));
}

SlotInputs Inputs(const QStringList& texts) {
  SlotInputs in;
  for (int i = 0; i < kShopSlotLimit; ++i) {
    in.numberTexts[std::size_t(i)] = i < texts.size() ? texts[i] : QStringLiteral("0");
    in.hasItem[std::size_t(i)] = true;
  }
  return in;
}

}  // namespace

class TstShopLoadSave : public QObject {
  Q_OBJECT
 private slots:
  void loadReadsTheSlotsInOrder_data() {
    QTest::addColumn<int>("shop");
    for (int k : {1, 7, 10, 17, 18, 19, 23}) QTest::newRow(qPrintable(QString::number(k))) << k;
  }
  void loadReadsTheSlotsInOrder() {
    QFETCH(int, shop);
    SyntheticImage image;
    const ShopEntry& e = *FindShop(shop);
    const ShopSlots slotBytes = Loaded(image.path(), shop);
    QCOMPARE(int(slotBytes.size()), e.slotCount);
    for (int s = 1; s <= e.slotCount; ++s) {
      QCOMPARE(slotBytes[std::size_t(s - 1)], image.byteAt(e.slotOffset(s)));
    }
    QVERIFY(image.changedOffsets().isEmpty());
  }

  void saveShopSevenWritesItsSevenBytes() {
    SyntheticImage image;
    const ShopSlots values = {1, 2, 3, 231, 240, 255, 0};
    QVERIFY(Save(image.path(), 7, values).ok());
    QCOMPARE(image.changedOffsets(), Span(0xC2ECB, 0xC2ED1));
    QCOMPARE(image.contents().mid(0xC2ECB, 7), QByteArray("\x01\x02\x03\xE7\xF0\xFF\x00", 7));
  }

  void saveRightAfterLoadLeavesTheFileAlone() {
    SyntheticImage image;
    for (int k = 1; k <= kShopCount; ++k) QVERIFY(Save(image.path(), k, Loaded(image.path(), k)).ok());
    QCOMPARE(image.contents(), image.original());
  }

  void savingEveryShopTouchesOnlySlotBytes() {
    SyntheticImage image;
    QList<qint64> slotBytes;
    for (int k = 1; k <= kShopCount; ++k) {
      const ShopEntry& e = *FindShop(k);
      image.rebase();
      QVERIFY(Save(image.path(), k, Flipped(Loaded(image.path(), k))).ok());
      QCOMPARE(image.changedOffsets(), SlotOffsets(e));
      slotBytes += SlotOffsets(e);
    }
    QCOMPARE(slotBytes.size(), 180);
    const QByteArray after = image.contents();
    const QByteArray original = PatternBytes(kSyntheticImageSize);
    // Every Save kept the checksum right: its four bytes go with the slots.
    QVERIFY(ChecksumMatches(RomHeaderOf(after), ComputeRomChecksum(after)));
    QList<qint64> changed = DiffOffsets(original, after);
    changed.removeIf([](qint64 at) { return at >= 0x101DC && at < 0x101E0; });
    QCOMPARE(changed, slotBytes);
    for (qint64 gap : {0xC2E9F, 0xC2F31, 0xC2F39, 0xC2F3A, 0xC2F61}) QCOMPARE(after[gap], original[gap]);
  }

  void byteBeyondTheListSurvives() {
    SyntheticImage image;
    image.poke(0xC2EDC, QByteArray("\xF0", 1));  // shop 9, slot 2
    image.rebase();
    const ShopSlots slotBytes = Loaded(image.path(), 9);
    QCOMPARE(int(slotBytes[1]), 240);
    QVERIFY(Save(image.path(), 9, slotBytes).ok());
    QVERIFY(image.changedOffsets().isEmpty());
  }

  void headerlessImageUsesOffsetsLowerBy0x200() {
    SyntheticImage headered;
    SyntheticImage headerless(kHeaderlessImageSize);
    headerless.poke(0, headered.original().mid(0x200));
    headerless.rebase();
    QCOMPARE(Loaded(headerless.path(), 10), Loaded(headered.path(), 10));
    QVERIFY(Save(headerless.path(), 10, ShopSlots(16, 7)).ok());
    QCOMPARE(headerless.changedOffsets(), Span(0xC2EDF - 0x200, 0xC2EEE - 0x200));
  }

  void refusalsWriteNothing() {
    SyntheticImage image;
    QVERIFY(!Save(image.path(), 7, ShopSlots(6, 1)).ok());  // one short
    QVERIFY(!Save(image.path(), 7, ShopSlots(8, 1)).ok());  // one too many
    QVERIFY(!Save(image.path(), 0, ShopSlots(2, 1)).ok());
    QVERIFY(!Save(image.path(), 24, ShopSlots(2, 1)).ok());
    QVERIFY(image.changedOffsets().isEmpty());
    ShopSlots slotBytes = {9, 9};
    QVERIFY(!TakeValue(LoadShop(image.opened(), 24), slotBytes).ok());
    QCOMPARE(slotBytes, ShopSlots({9, 9}));
  }

  void missingOrShortFilesAreRefused() {
    SyntheticImage image;
    const QString missing = image.folder() + QStringLiteral("/missing.smc");
    ShopSlots slotBytes = {9, 9};
    OpenImage absent(ImageFile::At(missing));
    const Status gone = TakeValue(LoadShop(absent, 1), slotBytes);
    QVERIFY(!gone.ok());
    QVERIFY(!gone.message().isEmpty());
    QCOMPARE(slotBytes, ShopSlots({9, 9}));
    QVERIFY(!QFile::exists(missing));  // never created
    QVERIFY(!CheckRomImage(missing, ShopSlotTable.imageEnd).ok());

    // One byte short of shop 23's last slot, with a copier header.
    SyntheticImage shortImage(kShopImageEnd - 1);
    QVERIFY(!CheckRomImage(shortImage.path(), ShopSlotTable.imageEnd).ok());
    QVERIFY(!TakeValue(LoadShop(shortImage.opened(), 1), slotBytes).ok());
    QVERIFY(!Save(shortImage.path(), 1, ShopSlots(2, 1)).ok());
    QVERIFY(shortImage.changedOffsets().isEmpty());

    SyntheticImage justLongEnough(kShopImageEnd);
    QVERIFY(CheckRomImage(justLongEnough.path(), ShopSlotTable.imageEnd).ok());
    QVERIFY(Save(justLongEnough.path(), 23, ShopSlots(5, 1)).ok());
  }

  void saveValuesFromNumberBoxes() {
    const SaveValues values = SaveValuesFor(7, Inputs({"1", "2", "3", "4", "5", "6", "240", "-1"}));
    QVERIFY(values.ok());
    QCOMPARE(values.bytes, ShopSlots({1, 2, 3, 4, 5, 6, 240}));  // slot 8 is unused by shop 7
  }

  void saveValuesRefuseASlotWithoutItem_data() {
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("hasItem");
    QTest::newRow("no selection") << 3 << "-1" << false;
    QTest::newRow("stale box, list emptied") << 1 << "5" << false;
    QTest::newRow("minus one") << 7 << "-1" << true;
    QTest::newRow("too large") << 2 << "256" << true;
    QTest::newRow("empty") << 4 << "" << true;
  }
  void saveValuesRefuseASlotWithoutItem() {
    QFETCH(int, slot);
    QFETCH(QString, text);
    QFETCH(bool, hasItem);
    SlotInputs in = Inputs({"1", "2", "3", "4", "5", "6", "7"});
    in.numberTexts[std::size_t(slot - 1)] = text;
    in.hasItem[std::size_t(slot - 1)] = hasItem;
    const SaveValues values = SaveValuesFor(7, in);
    QVERIFY(!values.ok());
    QCOMPARE(values.emptySlot, slot);
    QVERIFY(values.bytes.empty());
  }

  // A Save of two slots killed after each step of its write: the next load
  // finds the old slots while a byte is old, the new ones once every byte
  // is in, and the backup is the old image.
  void aSaveKilledAnywhereIsWholeOrUndone() {
    const ShopSlots before = Loaded(SyntheticImage().path(), 7);
    ShopSlots chosen = before;
    chosen[0] = std::uint8_t(chosen[0] ^ 1);
    chosen[2] = std::uint8_t(chosen[2] ^ 1);
    SyntheticImage changed;
    QVERIFY(Save(changed.path(), 7, chosen).ok());
    QCOMPARE(changed.changedOffsets().size(), 2);
    SyntheticImage image;
    const QString backup = image.path() + QStringLiteral(".bak");
    int undone = 0;
    const int steps = ForEachKillPoint(
        [&] { return Save(image.path(), 7, chosen).ok(); },
        [&](int n, bool killed) {
          const ShopSlots now = Loaded(image.path(), 7);
          QVERIFY2(now == before || now == chosen, qPrintable(QStringLiteral("torn after step %1").arg(n)));
          QVERIFY(image.contents() == image.original() || image.contents() == changed.contents());
          undone += killed && now == before ? 1 : 0;
          if (QFile::exists(backup)) {
            QFile file(backup);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), image.original());
          }
          ResetFile(image.path(), image.original());
          QFile::remove(backup);
        });
    QCOMPARE(steps, 7);  // the backup, the journal, two runs and the checksum's, the flush, the removal
    // Kept once the last run is in: that run, the flush and the removal.
    QCOMPARE(undone, steps - 3);
  }
};

QTEST_GUILESS_MAIN(TstShopLoadSave)
#include "tst_shop_load_save.moc"
