// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "about_text.h"
#include "scripted_dialogs.h"
#include "shop_item_list.h"
#include "shop_window.h"
#include "synthetic_image.h"
#include "widget_helpers.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using namespace varnel;
using namespace varnel::testing;

// Stands in for the browser.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  // Tests the shop editor's main window through its named child widgets. A Shop wrapper finds
  // controls by object name, SyntheticImage supplies an image file whose bytes are compared before
  // and after each step, and ScriptedDialogs answers open, question and failure dialogs while
  // recording each one it shows. The tests cover the start state, the layout and menus, moving
  // between shops with the scroll bar, and how slot lists and their number boxes stay in step.
  // They also cover which bytes Save writes or refuses to write, undo and redo over saves,
  // questions on leaving with unsaved choices, changes made by another program, and the About
  // window. UrlCatcher takes the browser's place and keeps in opened every URL handed to it, in
  // order.
  QList<QUrl> opened;
 public slots:
  // QDesktopServices::setUrlHandler calls this slot by the name "open", so it must stay a slot
  // that takes a const QUrl&.
  void open(const QUrl& url) { opened.append(url); }
};

namespace {

// The window with handy access to its controls by name.
struct Shop {
  // Unlike the wrapper in the play test, this one does not show the window; tests that send keys
  // show it themselves.
  ShopWindow form;

  template <typename T>
  T* get(const QString& name) {
    // A missing control stops the run with qFatal instead of handing back null.
    T* found = form.findChild<T*>(name);
    if (!found) qFatal("no control %s", qPrintable(name));
    return found;
  }
  // Lists are named from 0 but number boxes from 1: slot 9 is "Combo1(8)" beside "Text9".
  QComboBox* list(int slot) { return get<QComboBox>(QStringLiteral("Combo1(%1)").arg(slot - 1)); }
  QLineEdit* box(int slot) { return get<QLineEdit>(QStringLiteral("Text%1").arg(slot)); }
  QScrollBar* scroll() { return get<QScrollBar>(QStringLiteral("HScroll1")); }
  QLabel* location() { return get<QLabel>(QStringLiteral("Label2")); }
  void trigger(const char* action) { get<QAction>(QString::fromLatin1(action))->trigger(); }

  // open() does not check the outcome, so it also serves the tests that open files the window
  // refuses.
  void open(ScriptedDialogs& dialogs, const QString& path) {
    dialogs.openAnswers.append(path);
    trigger("mnuopen");
  }
  // Index s - 1 holds slot s's text, spare and disabled lists included.
  QStringList listTexts() {
    QStringList texts;
    for (int s = 1; s <= kShopSlotLimit; ++s) texts.append(list(s)->currentText());
    return texts;
  }
};

// The window shows shop `shop` as the image holds it.
void CheckShown(Shop& w, const SyntheticImage& image, int shop) {
  // The shop must exist, since FindShop's result is dereferenced unchecked.
  const ShopEntry& e = *FindShop(shop);
  QCOMPARE(w.form.shownShop(), shop);
  QCOMPARE(w.scroll()->value(), shop);
  QCOMPARE(w.location()->text(), e.captionText());
  // A byte below kShopItemCount selects that entry; a larger one leaves the list at -1, while the
  // box still shows the raw byte, for example 240 shows index -1 and "240".
  for (int s = 1; s <= e.slotCount; ++s) {
    const int byte = image.byteAt(e.slotOffset(s));
    QVERIFY(w.list(s)->isEnabled());
    QCOMPARE(w.list(s)->currentIndex(), byte < kShopItemCount ? byte : -1);
    QCOMPARE(w.box(s)->text(), QString::number(byte));
  }
  // Lists past the shop's slot count must be disabled.
  for (int s = e.slotCount + 1; s <= kShopSlotLimit; ++s) QVERIFY(!w.list(s)->isEnabled());
}

QWidgetList VisibleAboutWindows() {
  QWidgetList found;
  // The About window is recognised by its object name, and only visible ones are counted.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->objectName() == QLatin1String("Form2") && w->isVisible()) found.append(w);
  }
  return found;
}

}  // namespace

class TstShopWindow : public QObject {
  Q_OBJECT
 private slots:
  void startState() {
    Shop w;
    QCOMPARE(w.form.windowTitle(), QStringLiteral("CT store Editor 232"));
    QVERIFY(!w.form.windowIcon().isNull());
    // Before any image is open the scroll bar is disabled, yet it already has its range of shops 1
    // to 23 with steps of one.
    QVERIFY(!w.scroll()->isEnabled());
    QCOMPARE(w.scroll()->value(), 1);
    QCOMPARE(w.scroll()->minimum(), 1);
    QCOMPARE(w.scroll()->maximum(), 23);
    QCOMPARE(w.scroll()->singleStep(), 1);
    QCOMPARE(w.scroll()->pageStep(), 1);
    QCOMPARE(w.location()->text(), QString());
    QCOMPARE(w.get<QLabel>(QStringLiteral("Label1"))->text(), QStringLiteral("Store Location"));
    QVERIFY(w.form.currentRomPath().isEmpty());
    for (int s = 1; s <= kShopSlotLimit; ++s) {
      QComboBox* list = w.list(s);
      QVERIFY(list->isEnabled());
      QVERIFY(list->isEditable());
      QCOMPARE(list->currentIndex(), -1);
      QCOMPARE(list->currentText(), QString());
      QCOMPARE(list->count(), 232);
      QCOMPARE(list->itemText(0), QStringLiteral("Nothing0"));
      QCOMPARE(list->itemText(146), QStringLiteral("R'bowHelm"));
      QCOMPARE(list->itemText(231), QStringLiteral("2Feathers"));
      // These three ids share one name, so a lookup by text can find only one of them.
      for (int id : {61, 66, 82}) QCOMPARE(list->itemText(id), QStringLiteral("Masamune"));
      // Each box starts at "0" and disabled: boxes only report what the lists hold.
      QCOMPARE(w.box(s)->text(), QStringLiteral("0"));
      QVERIFY(!w.box(s)->isEnabled());
    }
  }

  void geometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("client") << "client" << QRect(0, 0, 447, 318);
    QTest::newRow("HScroll1") << "HScroll1" << QRect(8, 16, 425, 17);
    QTest::newRow("Label1") << "Label1" << QRect(8, 56, 73, 17);
    QTest::newRow("Label2") << "Label2" << QRect(96, 56, 337, 25);
    QTest::newRow("Combo1(0)") << "Combo1(0)" << QRect(8, 104, 169, 21);
    QTest::newRow("Text1") << "Text1" << QRect(176, 104, 41, 19);
    // Slot lists stack in rows 24 pixels apart: 104 + 7 × 24 = 272 for the eighth slot, and slots
    // 9 to 16 start again at 104 in a second column.
    QTest::newRow("Combo1(7)") << "Combo1(7)" << QRect(8, 272, 169, 21);
    QTest::newRow("Combo1(8)") << "Combo1(8)" << QRect(224, 104, 169, 21);
    QTest::newRow("Text9") << "Text9" << QRect(392, 104, 41, 19);
    QTest::newRow("Text16") << "Text16" << QRect(392, 272, 41, 19);
  }
  void geometry() {
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    Shop w;
    QWidget* control = w.get<QWidget>(name);
    // For "client" only the size is compared, as if placed at the origin; other controls are
    // compared by geometry within their parent.
    QCOMPARE(name == QLatin1String("client") ? QRect(QPoint(0, 0), control->size()) : control->geometry(),
             rect);
  }

  void menu() {
    Shop w;
    QMenu* file = w.get<QMenu>(QStringLiteral("mnufile"));
    QCOMPARE(file->title(), QStringLiteral("&File"));
    QStringList names;
    for (QAction* a : file->actions()) names.append(a->objectName());
    // The order of the File menu is checked name by name, separators included.
    QCOMPARE(names, QStringList({"mnuopen", "mnurecent", "mnusave", "playInEmulator", "emulatorSetting",
                                 "mnusepcompare", "compareOriginal", "revertShopOriginal", "originalStatus",
                                 "mnusep", "mnuexit"}));
    QVERIFY(w.get<QAction>(QStringLiteral("mnusep"))->isSeparator());
    QCOMPARE(w.get<QAction>(QStringLiteral("mnuopen"))->text(), QStringLiteral("&Open"));
    QCOMPARE(w.get<QAction>(QStringLiteral("mnusave"))->text(), QStringLiteral("&Save"));
    QCOMPARE(w.get<QAction>(QStringLiteral("mnuexit"))->text(), QStringLiteral("&Exit"));
    QAction* about = w.get<QAction>(QStringLiteral("mnuabout"));
    QCOMPARE(about->text(), QStringLiteral("&About"));
    // About is a bare action on the menu bar, with no drop-down.
    QVERIFY(!about->menu());  // a command on the bar, no drop-down
    const QList<QAction*> bar = w.form.menuBar()->actions();
    QCOMPARE(bar.size(), 3);
    QCOMPARE(bar[0], file->menuAction());
    QCOMPARE(bar[1], w.get<QMenu>(QStringLiteral("mnuedit"))->menuAction());
    QCOMPARE(bar[2], about);
    QStringList edit;
    for (QAction* a : w.get<QMenu>(QStringLiteral("mnuedit"))->actions()) edit.append(a->objectName());
    QCOMPARE(edit, QStringList({"mnuundo", "mnuredo"}));
  }

  // Undo and redo over a run of Saves: the file byte for byte as it was at
  // each step, the shop saved shown again.
  void undoAndRedoWalkTheSaves() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    Shop w;
    w.open(dialogs, image.path());
    // The "[*]" placeholder lets Qt mark the title while the window is modified.
    QCOMPARE(w.form.windowTitle(), QStringLiteral("CT store Editor 232 — game.SMC[*]"));
    // files[0] is the image as opened, and each later entry is the file after one more save.
    QList<QByteArray> files{image.contents()};
    for (const int shop : {7, 2, 7}) {
      w.scroll()->setValue(shop);
      // Saves happen at shops 7, 2 and 7 again; the index change depends on the shop, for example
      // index 10 at shop 7 becomes 18.
      w.list(1)->setCurrentIndex((w.list(1)->currentIndex() + 1 + shop) % kShopItemCount);
      w.trigger("mnusave");
      files << image.contents();
    }
    // Undoing from the third save back to the first restores files[step - 1] exactly and shows the
    // shop that save was made at: 7, then 2, then 7.
    for (qsizetype step = files.size() - 1; step > 0; --step) {
      w.trigger("mnuundo");
      QCOMPARE(DiffOffsets(files[step - 1], image.contents()), QList<qint64>{});
      CheckShown(w, image, step == 2 ? 2 : 7);
    }
    // Two redos return to the state after the second save, made at shop 2.
    w.trigger("mnuredo");
    w.trigger("mnuredo");
    QCOMPARE(DiffOffsets(files[2], image.contents()), QList<qint64>{});
    CheckShown(w, image, 2);
  }

  // File > Open Recent: the images opened, newest first; one opens it.
  void openRecentListsTheImagesOpened() {
    ScriptedDialogs dialogs;
    SyntheticImage first(kSyntheticImageSize, QStringLiteral("first.smc"));
    SyntheticImage second(kSyntheticImageSize, QStringLiteral("second.smc"));
    Shop w;
    w.open(dialogs, first.path());
    w.open(dialogs, second.path());
    QMenu* recent = w.get<QMenu>(QStringLiteral("mnurecent"));
    // Emitting aboutToShow makes the menu fill in its entries, as it would when opened.
    emit recent->aboutToShow();
    QVERIFY(recent->actions().size() >= 2);
    QCOMPARE(recent->actions()[0]->text(), second.path());
    QCOMPARE(recent->actions()[1]->text(), first.path());
    // The second entry is the older image, and triggering it reopens that one.
    recent->actions()[1]->trigger();
    QCOMPARE(w.form.currentRomPath(), first.path());
  }

  void choosingAnItemRewritesEveryBox() {
    ScriptedDialogs dialogs;
    Shop w;
    // With no image open, choosing WoodSword (id 1) in slot 9 sets box 9 to "1" and every other
    // box to "-1", because those lists have nothing selected.
    w.list(9)->setCurrentIndex(w.list(9)->findText(QStringLiteral("WoodSword")));
    for (int s = 1; s <= kShopSlotLimit; ++s) {
      QCOMPARE(w.box(s)->text(), s == 9 ? QStringLiteral("1") : QStringLiteral("-1"));
    }
    QVERIFY(dialogs.shown.isEmpty());
  }

  void typingAWholeNameChoosesIt() {
    ScriptedDialogs dialogs;
    Shop w;
    w.form.show();
    QComboBox* list = w.list(9);
    list->setCurrentIndex(5);
    // Selecting all first makes the typed name replace the text rather than append to it.
    list->lineEdit()->selectAll();
    QTest::keyClicks(list->lineEdit(), QStringLiteral("WoodSword"));
    QCOMPARE(list->currentIndex(), -1);
    QCOMPARE(list->currentText(), QStringLiteral("WoodSword"));
    // Typing leaves the index at -1 and the box unchanged; only Return commits the name, which
    // matches entry 1 without adding an entry.
    QCOMPARE(w.box(9)->text(), QStringLiteral("5"));  // not rewritten by typing
    QTest::keyClick(list->lineEdit(), Qt::Key_Return);
    QCOMPARE(list->currentIndex(), 1);
    QCOMPARE(w.box(9)->text(), QStringLiteral("1"));
    QCOMPARE(list->count(), 232);
  }

  void openShowsShopOne() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    Shop w;
    w.open(dialogs, image.path());
    QCOMPARE(dialogs.count(QStringLiteral("open")), 1);
    // The open dialog's file filter is recorded in the extra field.
    const QString filter = dialogs.shown[0].extra;
    for (const char* pattern : {"*.smc", "*.SMC", "*.sfc", "*.SFC"}) {
      QVERIFY2(filter.contains(QLatin1String(pattern)), qPrintable(filter));
    }
    QVERIFY(filter.startsWith(QLatin1String("Snes Roms (")));
    QCOMPARE(w.form.currentRomPath(), image.path());
    QVERIFY(w.scroll()->isEnabled());
    CheckShown(w, image, 1);
    // Spare lists after opening show a single space, not an empty string.
    for (int s = 3; s <= kShopSlotLimit; ++s) QCOMPARE(w.list(s)->currentText(), QStringLiteral(" "));
    QCOMPARE(dialogs.count(QStringLiteral("message")), 0);
    QVERIFY(image.changedOffsets().isEmpty());
  }

  void moving_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // Each row pairs two shops; the row names tell whether the spare slots of the second shop are
    // blanked or keep the texts shown before.
    QTest::newRow("1 to 10, all slots") << 1 << 10;
    QTest::newRow("8 to 9, keeps") << 8 << 9;
    QTest::newRow("5 to 4, blanks") << 5 << 4;
    QTest::newRow("10 to 22, empty caption") << 10 << 22;
    QTest::newRow("17 to 18") << 17 << 18;
    QTest::newRow("23 to 1") << 23 << 1;
  }
  void moving() {
    QFETCH(int, from);
    QFETCH(int, to);
    ScriptedDialogs dialogs;
    SyntheticImage image;
    Shop w;
    w.open(dialogs, image.path());
    w.scroll()->setValue(10);  // every list holds an item first
    // CheckShown here confirms that the starting shop is shown correctly before the move.
    w.scroll()->setValue(from);
    CheckShown(w, image, from);
    const QStringList before = w.listTexts();
    w.scroll()->setValue(to);
    CheckShown(w, image, to);
    const ShopEntry& e = *FindShop(to);
    for (int s = e.slotCount + 1; s <= kShopSlotLimit; ++s) {
      // A shop's spare lists show " " when blankSpare is set and otherwise keep the text the
      // previous shop left in them.
      QCOMPARE(w.list(s)->currentText(), e.blankSpare ? QStringLiteral(" ") : before[s - 1]);
    }
    QVERIFY(image.changedOffsets().isEmpty());
  }

  void eightThenNine() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    Shop w;
    w.open(dialogs, image.path());
    w.scroll()->setValue(8);
    QStringList shopEight;
    // Shop 8's slots 4 to 7 are read straight from the bytes starting at 0xC2ED3 and turned into
    // names.
    for (int s = 4; s <= 7; ++s) shopEight.append(ShopItemNames()[image.byteAt(0xC2ED3 + s - 1)]);
    w.scroll()->setValue(9);
    // Shop 9 disables these slots but leaves shop 8's names in them, while slot 3 stays in use.
    for (int s = 4; s <= 7; ++s) {
      QVERIFY(!w.list(s)->isEnabled());
      QCOMPARE(w.list(s)->currentText(), shopEight[s - 4]);
    }
    QVERIFY(w.list(3)->isEnabled());
  }

  void fiveThenFour() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    Shop w;
    w.open(dialogs, image.path());
    w.scroll()->setValue(5);
    w.scroll()->setValue(4);
    // Shop 4 uses slots 1 to 7; the rest are disabled and blanked.
    for (int s = 1; s <= 7; ++s) QVERIFY(w.list(s)->isEnabled());
    for (int s = 8; s <= 16; ++s) {
      QVERIFY(!w.list(s)->isEnabled());
      QCOMPARE(w.list(s)->currentText(), QStringLiteral(" "));
    }
  }

  void draggingLoadsEveryShopPassed() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    Shop w;
    w.open(dialogs, image.path());
    QScrollBar* bar = w.scroll();
    // With tracking off, valueChanged waits for the release, but setSliderPosition still emits
    // sliderMoved while the slider is down, so each position passed must load its shop.
    bar->setTracking(false);  // only the drag itself reports
    bar->setSliderDown(true);
    for (int k : {2, 3, 4}) {
      bar->setSliderPosition(k);
      QCOMPARE(w.form.shownShop(), k);
      QCOMPARE(w.location()->text(), FindShop(k)->captionText());
    }
    bar->setSliderDown(false);
    // Releasing the slider leaves shop 4 fully shown.
    CheckShown(w, image, 4);
  }

  // Without a mouse: Ctrl+O, the shop scroll bar's arrow keys, a slot's list
  // moved by a key, Ctrl+S writes that slot alone, Ctrl+Q ends.
  void keyboardAloneOpensMovesBetweenShopsAndSaves() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    Shop w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    dialogs.openAnswers.append(image.path());
    PressKey(Qt::Key_O, Qt::ControlModifier);
    CheckShown(w, image, 1);
    // TabTo moves the focus to the scroll bar so that its arrow keys step one shop at a time.
    QVERIFY(TabTo(QStringLiteral("HScroll1")));
    PressKey(Qt::Key_Right);
    CheckShown(w, image, 2);
    PressKey(Qt::Key_Left);
    CheckShown(w, image, 1);
    PressKey(Qt::Key_Right);
    QVERIFY(TabTo(QStringLiteral("Combo1(0)")));
    const int before = w.list(1)->currentIndex();
    // On the last entry the key goes up instead, so the index always changes; with no selection
    // (-1), Down selects entry 0.
    const bool atEnd = before == w.list(1)->count() - 1;
    PressKey(atEnd ? Qt::Key_Up : Qt::Key_Down);
    const int chosen = w.list(1)->currentIndex();
    QCOMPARE(chosen, before < 0 ? 0 : before + (atEnd ? -1 : 1));
    QCOMPARE(w.box(1)->text(), QString::number(chosen));
    PressKey(Qt::Key_S, Qt::ControlModifier);
    const qint64 slot = FindShop(2)->slotOffset(1);
    // Ctrl+S writes slot 1 of shop 2 and nothing else.
    QCOMPARE(image.changedOffsets(), QList<qint64>{slot});
    QCOMPARE(int(image.byteAt(slot)), chosen);
    PressKey(Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!w.form.isVisible());
    // Ctrl+Q closes the window without asking, since the choice was already saved.
    QCOMPARE(dialogs.count(QStringLiteral("question")), 0);  // saved: nothing to ask
  }

  void saveAtShopSevenWritesItsSlotsFromTheBoxes() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    Shop w;
    w.open(dialogs, image.path());
    w.scroll()->setValue(7);
    QByteArray expected;
    for (int s = 1; s <= 7; ++s) {
      // Each of shop 7's seven slots is moved to the next item after the byte it holds.
      const int id = (image.byteAt(0xC2ECB + s - 1) + 1) % kShopItemCount;
      w.list(s)->setCurrentIndex(id);
    }
    // The expected bytes are taken from the boxes, so this checks that Save writes what the boxes
    // show.
    for (int s = 1; s <= 7; ++s) expected.append(char(w.box(s)->text().toInt()));
    w.trigger("mnusave");
    // Only the seven slot bytes from 0xC2ECB change, and they hold the boxes' numbers.
    QCOMPARE(image.changedOffsets(), Span(0xC2ECB, 0xC2ED1));
    QCOMPARE(image.contents().mid(0xC2ECB, 7), expected);
    QVERIFY(dialogs.shown.size() == 1);  // only the open dialog: Save says nothing
  }

  void saveRightAfterLoadingChangesNothing() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    image.poke(0xC2EA0, QByteArray("\xE8\xFF", 2));  // shop 2 holds ids beyond the list
    // rebase makes the poked bytes part of the baseline that original() and changedOffsets()
    // compare against.
    image.rebase();
    Shop w;
    w.open(dialogs, image.path());
    // Saving each shop without changes writes nothing, not even for the two ids beyond the list,
    // and reports nothing.
    for (int k = 1; k <= kShopCount; ++k) {
      w.scroll()->setValue(k);
      w.trigger("mnusave");
    }
    QCOMPARE(image.contents(), image.original());
    QCOMPARE(dialogs.count(QStringLiteral("message")), 0);
  }

  void savingChangedShopsTouchesOnlySlots() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    Shop w;
    w.open(dialogs, image.path());
    QList<qint64> slotBytes;
    for (int k = 1; k <= kShopCount; ++k) {
      const ShopEntry& e = *FindShop(k);
      w.scroll()->setValue(k);
      for (int s = 1; s <= e.slotCount; ++s) {
        // Adding 7 modulo kShopItemCount moves every used slot of every shop to another item.
        w.list(s)->setCurrentIndex((image.byteAt(e.slotOffset(s)) + 7) % kShopItemCount);
        slotBytes.append(e.slotOffset(s));
      }
      w.trigger("mnusave");
    }
    // Every slot changed, and nothing else: not the bytes between shops either.
    QCOMPARE(image.changedOffsets(), slotBytes);
    // The two bytes at 0xC2F39 lie between shops, per the comment above, and stay as they were.
    QCOMPARE(image.contents().mid(0xC2F39, 2), image.original().mid(0xC2F39, 2));
  }

  void byteBeyondTheListSurvives() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    image.poke(0xC2EDC, QByteArray("\xF0", 1));  // shop 9, slot 2
    image.rebase();
    Shop w;
    w.open(dialogs, image.path());
    w.scroll()->setValue(9);
    // Byte 240 has no entry in the list, so the list shows no selection while the box keeps the
    // number.
    QCOMPARE(w.list(2)->currentIndex(), -1);
    QCOMPARE(w.box(2)->text(), QStringLiteral("240"));

    // Another slot's choice rewrites every box; the kept byte stays.
    const int other = (image.byteAt(0xC2EDB) + 1) % kShopItemCount;
    w.list(1)->setCurrentIndex(other);
    // Unlike a list that was merely left empty, a slot holding such a loaded byte keeps its number
    // when the boxes are rewritten, and Save leaves the byte alone.
    QCOMPARE(w.box(2)->text(), QStringLiteral("240"));
    w.trigger("mnusave");
    QCOMPARE(image.changedOffsets(), QList<qint64>{0xC2EDB});
    QCOMPARE(image.byteAt(0xC2EDC), std::uint8_t(240));

    // Choosing an item for the slot replaces the byte.
    w.list(2)->setCurrentIndex(1);
    // Once an item is chosen for slot 2, the box and then the file take the new id.
    QCOMPARE(w.box(2)->text(), QStringLiteral("1"));
    w.trigger("mnusave");
    QCOMPARE(image.byteAt(0xC2EDC), std::uint8_t(1));
  }

  void typedSlotRefusesTheWholeSave() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    Shop w;
    w.open(dialogs, image.path());
    w.scroll()->setValue(7);
    w.list(1)->setCurrentIndex((image.byteAt(0xC2ECB) + 1) % kShopItemCount);
    // Without selecting first, "zz" is appended to the shown name, leaving a text that matches no
    // entry.
    QTest::keyClicks(w.list(3)->lineEdit(), QStringLiteral("zz"));
    QCOMPARE(w.list(3)->currentIndex(), -1);
    QVERIFY(w.list(3)->currentText().endsWith(QLatin1String("zz")));
    QCOMPARE(w.list(3)->count(), 232);  // typing adds no entry

    // One slot with typed text refuses the whole save, so even slot 1's valid choice is not
    // written; the single message names slot 3.
    w.trigger("mnusave");
    QVERIFY(image.changedOffsets().isEmpty());
    QCOMPARE(dialogs.count(QStringLiteral("message")), 1);
    QVERIFY2(dialogs.messages()[0].contains(QLatin1String("Slot 3")), qPrintable(dialogs.messages()[0]));

    // The box says so at the next choice in any list.
    w.list(2)->setCurrentIndex(5);
    // The next choice in any list rewrites box 3 as -1, the value for a list with no selection.
    QCOMPARE(w.box(3)->text(), QStringLiteral("-1"));
  }

  void typedIntoAKeptByteRefusesToo() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    image.poke(0xC2E9D, QByteArray("\xF0", 1));  // shop 1, slot 1
    image.rebase();
    Shop w;
    w.open(dialogs, image.path());
    // Typing into a slot that holds a byte beyond the list also refuses the save, even though the
    // byte itself would be kept.
    QTest::keyClicks(w.list(1)->lineEdit(), QStringLiteral("q"));
    w.trigger("mnusave");
    QVERIFY(image.changedOffsets().isEmpty());
    QVERIFY(dialogs.messages().value(0).contains(QLatin1String("Slot 1")));
  }

  void saveBeforeOpenTellsTheUser() {
    ScriptedDialogs dialogs;
    Shop w;
    w.list(1)->setCurrentIndex(3);
    // Saving with no image gives an ordinary message, never the failure dialog.
    w.trigger("mnusave");
    QCOMPARE(dialogs.count(QStringLiteral("message")), 1);
    QVERIFY(dialogs.messages()[0].contains(QLatin1String("No ROM image is open")));
    QCOMPARE(dialogs.count(QStringLiteral("failure")), 0);
  }

  void openThenCancelChangesNothing() {
    ScriptedDialogs dialogs;
    Shop w;
    // With no path queued, the open dialog returns as cancelled and nothing changes.
    w.trigger("mnuopen");  // no answer queued: cancelled
    QCOMPARE(dialogs.count(QStringLiteral("open")), 1);
    QCOMPARE(dialogs.shown.size(), 1);
    QVERIFY(!w.scroll()->isEnabled());
    QCOMPARE(w.location()->text(), QString());
    QVERIFY(w.form.currentRomPath().isEmpty());
    QCOMPARE(w.box(1)->text(), QStringLiteral("0"));

    // After a file was chosen, Cancel keeps the shop shown and unsaved choices.
    SyntheticImage image;
    w.open(dialogs, image.path());
    w.scroll()->setValue(12);
    w.list(1)->setCurrentIndex(7);
    // Cancelling a later open leaves shop 12 and the unsaved choice in slot 1 as they were.
    w.trigger("mnuopen");
    QCOMPARE(w.form.shownShop(), 12);
    QCOMPARE(w.scroll()->value(), 12);
    QCOMPARE(w.list(1)->currentIndex(), 7);
  }

  void reopeningShowsShopOneWithTheScrollBarAtOne() {
    ScriptedDialogs dialogs;
    SyntheticImage first;
    SyntheticImage second;
    // The second image holds 5 and 6 in shop 1's first two slots, so it can be told apart from the
    // first.
    second.poke(0xC2E9D, QByteArray("\x05\x06", 2));
    second.rebase();
    Shop w;
    w.open(dialogs, first.path());
    w.scroll()->setValue(12);
    w.open(dialogs, second.path());
    // Opening another image returns both the view and the scroll bar to shop 1 of the new image.
    CheckShown(w, second, 1);
    // A save straight after reopening writes to neither file.
    w.trigger("mnusave");
    QVERIFY(first.changedOffsets().isEmpty());
    QVERIFY(second.changedOffsets().isEmpty());
    w.list(2)->setCurrentIndex(9);
    w.trigger("mnusave");
    // A later change in slot 2 writes only that slot's byte, and only to the image now open.
    QCOMPARE(second.changedOffsets(), QList<qint64>{0xC2E9E});
  }

  void refusedFileKeepsThePreviousState_data() {
    QTest::addColumn<bool>("missing");
    QTest::newRow("missing") << true;
    QTest::newRow("short") << false;
  }
  void refusedFileKeepsThePreviousState() {
    QFETCH(bool, missing);
    ScriptedDialogs dialogs;
    SyntheticImage image;
    SyntheticImage tooShort(0x8000);
    // The refused path is either a file that does not exist in the image's folder or an image of
    // only 0x8000 bytes.
    const QString refused = missing ? image.folder() + QStringLiteral("/nothing-here.smc") : tooShort.path();
    Shop w;

    // Before any file: the report, and still nothing open.
    w.open(dialogs, refused);
    QCOMPARE(dialogs.count(QStringLiteral("message")), 1);
    QVERIFY(!w.scroll()->isEnabled());
    QVERIFY(w.form.currentRomPath().isEmpty());

    w.open(dialogs, image.path());
    w.scroll()->setValue(12);
    // A refused open after a good one keeps the image, the shop and the scroll bar as they were.
    w.open(dialogs, refused);
    QCOMPARE(dialogs.count(QStringLiteral("message")), 2);
    // The second message names the image that stays open.
    QVERIFY(dialogs.messages()[1].contains(image.path()));  // says what stays open
    QCOMPARE(w.form.currentRomPath(), image.path());
    CheckShown(w, image, 12);
    QCOMPARE(dialogs.count(QStringLiteral("failure")), 0);
    QVERIFY(tooShort.changedOffsets().isEmpty());
    // Trying the missing path does not create the file.
    QVERIFY(!QFile::exists(image.folder() + QStringLiteral("/nothing-here.smc")));
  }

  void failedSaveOffersRetry() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    Shop w;
    w.open(dialogs, image.path());
    w.list(1)->setCurrentIndex(3);
    image.setWritable(false);
    // onFailure runs while the failure dialog is up and makes the file writable again, so the
    // queued Retry succeeds.
    dialogs.onFailure = [&] { image.setWritable(true); };
    dialogs.failureAnswers = {FailureChoice::Retry};
    w.trigger("mnusave");
    QCOMPARE(dialogs.count(QStringLiteral("failure")), 1);
    QCOMPARE(dialogs.shown.last().title, QStringLiteral("Quillop"));
    QCOMPARE(dialogs.quitCode, -1);
    // The retried save writes slot 1 of shop 1 as item 3.
    QCOMPARE(image.changedOffsets(), QList<qint64>{0xC2E9D});
    QCOMPARE(image.byteAt(0xC2E9D), std::uint8_t(3));
  }

  void failedLoadThenQuitKeepsShopAndScrollInStep() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    Shop w;
    w.open(dialogs, image.path());
    w.scroll()->setValue(6);
    image.setWritable(false);
    // Moving to shop 7 while the file cannot be written shows one failure dialog and sets
    // quitCode.
    w.scroll()->setValue(7);
    QCOMPARE(dialogs.count(QStringLiteral("failure")), 1);
    QVERIFY(dialogs.quitCode != -1);
    // Quitting ends the real program; should it go on, nothing disagrees.
    QCOMPARE(w.form.shownShop(), 6);
    QCOMPARE(w.scroll()->value(), 6);
    QCOMPARE(w.location()->text(), FindShop(6)->captionText());
  }

  void headerlessImage() {
    ScriptedDialogs dialogs;
    SyntheticImage image(kHeaderlessImageSize, QStringLiteral("game.sfc"));
    Shop w;
    w.open(dialogs, image.path());
    // In a headerless image each slot sits 0x200 bytes earlier, and reading and saving follow that
    // offset.
    const int first = image.byteAt(0xC2E9D - 0x200);
    QCOMPARE(w.list(1)->currentIndex(), first < kShopItemCount ? first : -1);
    QCOMPARE(w.box(1)->text(), QString::number(first));
    w.list(2)->setCurrentIndex(200);
    w.trigger("mnusave");
    QCOMPARE(image.changedOffsets(), QList<qint64>{0xC2E9E - 0x200});
  }

  void aboutTwiceShowsOneWindow() {
    ScriptedDialogs dialogs;
    UrlCatcher browser;
    // Sending https links to the catcher lets the button's link be checked without a browser
    // opening.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    {
      Shop w;
      w.trigger("mnuabout");
      // Triggering About twice still leaves just one visible window.
      w.trigger("mnuabout");
      const QWidgetList about = VisibleAboutWindows();
      QCOMPARE(about.size(), 1);
      QWidget* form2 = about[0];
      QCOMPARE(form2->windowTitle(), QStringLiteral("About This Thing"));
      QVERIFY(!form2->windowIcon().isNull());
      QCOMPARE(form2->size(), QSize(312, 213));
      auto* text = form2->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
      QVERIFY(text && !text->isEnabled());
      QCOMPARE(text->geometry(), QRect(8, 8, 297, 129));
      const QStringList lines = text->toPlainText().split(QLatin1Char('\n'));
      QCOMPARE(lines.size(), 9);
      QCOMPARE(lines[0], QStringLiteral("Welcome to the Chronotrigger store editor."));
      QCOMPARE(lines[3], QStringLiteral("with the store list."));
      QCOMPARE(lines[4], QStringLiteral("We still have no found all the stores in the game"));
      QCOMPARE(lines[5], QStringLiteral("So you will see stores marked as Unknown."));
      QCOMPARE(lines[6], QStringLiteral("IF you can find where these stores are please"));
      QCOMPARE(lines[7], QStringLiteral("e-mail me so I can update. "));
      // The text must contain no '@' sign.
      QVERIFY(!text->toPlainText().contains(QLatin1Char('@')));
      QVERIFY(lines[1].contains(QLatin1String("Varnel project")));

      auto* button = form2->findChild<QPushButton*>(QStringLiteral("Command1"));
      QVERIFY(button);
      QCOMPARE(button->text(), QString::fromLatin1(kProjectPageAddress));
      QCOMPARE(button->geometry(), QRect(88, 160, 153, 25));
      QVERIFY(QUrl(button->text()).host().endsWith(QLatin1String(".example.org")));
      button->click();
      QCOMPARE(browser.opened, QList<QUrl>{QUrl(QString::fromLatin1(kProjectPageAddress))});
      // Following the link leaves the About window open.
      QVERIFY(form2->isVisible());

      // Closed, then asked for again: a fresh single window.
      form2->close();
      // The close may not be processed at once, so the test waits until no About window is
      // visible, then asks for a fresh one.
      QTRY_VERIFY(VisibleAboutWindows().isEmpty());
      w.trigger("mnuabout");
      QCOMPARE(VisibleAboutWindows().size(), 1);
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    // About and its link never go through the scripted dialogs.
    QCOMPARE(dialogs.shown.size(), 0);
  }

  // Item choices not yet saved: moving to another shop, opening another
  // file and closing the window each ask first.
  void leavingUnsavedChoicesAsks_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("answer");
    // This gives 12 rows: three ways of leaving, each with four answers.
    for (const char* way : {"scroll", "open", "close"}) {
      // Enter takes the default, Cancel: nothing written, nothing left.
      for (const char* answer : {"Save", "Discard", "Cancel", "<Enter>"})
        QTest::addRow("%s, %s", way, answer) << way << answer;
    }
  }
  void leavingUnsavedChoicesAsks() {
    QFETCH(QString, way);
    QFETCH(QString, answer);
    ScriptedDialogs dialogs;
    SyntheticImage image;
    SyntheticImage other;
    Shop w;
    w.form.show();
    w.open(dialogs, image.path());
    const int chosen = (image.byteAt(0xC2E9D) + 1) % kShopItemCount;
    w.list(1)->setCurrentIndex(chosen);
    QVERIFY(w.form.hasUnsavedChoices());
    dialogs.questionAnswers = {answer};
    if (way == QLatin1String("scroll")) w.scroll()->setValue(2);
    // For the open way, open() queues the new path, so the question may come before or after the
    // open dialog.
    if (way == QLatin1String("open")) w.open(dialogs, other.path());
    if (way == QLatin1String("close")) w.form.close();

    QCOMPARE(dialogs.count(QStringLiteral("question")), 1);
    // The question is the last record, or the one just before the open dialog that follows it.
    const ScriptedDialogs::Shown& asked = dialogs.shown.last().kind == QLatin1String("question")
                                              ? dialogs.shown.last()
                                              : dialogs.shown[dialogs.shown.size() - 2];
    QCOMPARE(asked.title, QStringLiteral("Quillop"));
    QCOMPARE(asked.text, QStringLiteral("Save the changes to Melchior's Weapon Millenial Fair, 1000 AD?"));
    QCOMPARE(asked.extra, QStringLiteral("Save|Discard|Cancel"));
    // Cancel is the default button, so Enter behaves like Cancel.
    QCOMPARE(asked.defaultButton, QStringLiteral("Cancel"));
    // The slot byte holds the choice only after Save; Discard and Cancel leave the original byte.
    QCOMPARE(image.byteAt(0xC2E9D),
             std::uint8_t(answer == QLatin1String("Save") ? chosen : image.original()[0xC2E9D]));
    // Cancel, or Enter, leaves the same image, shop, choice and modified mark, and keeps the
    // window open.
    if (answer == QLatin1String("Cancel") || answer == ScriptedDialogs::kEnter) {
      QCOMPARE(w.form.shownShop(), 1);
      QCOMPARE(w.scroll()->value(), 1);
      QCOMPARE(w.list(1)->currentIndex(), chosen);
      QCOMPARE(w.form.currentRomPath(), image.path());
      QVERIFY(w.form.isVisible());
      QVERIFY(w.form.isWindowModified());
      return;
    }
    // Saved, or dropped for the shop or image shown next: nothing unsaved.
    if (way != QLatin1String("close")) QVERIFY(!w.form.isWindowModified());
    if (way == QLatin1String("scroll")) QCOMPARE(w.form.shownShop(), 2);
    if (way == QLatin1String("open")) QCOMPARE(w.form.currentRomPath(), other.path());
    if (way == QLatin1String("close")) QVERIFY(!w.form.isVisible());
  }

  // Another program changes shop 1: the slots not changed here show the
  // file's items within a second; the unsaved choice stays, and Save asks
  // about the slot both changed.
  void outsideChangesShowBesideUnsavedChoices() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    Shop w;
    w.open(dialogs, image.path());
    const int chosen = (image.byteAt(0xC2E9D) + 1) % kShopItemCount;
    w.list(1)->setCurrentIndex(chosen);
    // These bytes are poked without rebase, so they stand for another program's writes on top of
    // the baseline.
    image.poke(0xC2E9D, QByteArray(1, char(5)));
    image.poke(0xC2E9E, QByteArray(1, char(6)));
    // The window notices the file changed and shows slot 2's new item within one second.
    QTRY_COMPARE_WITH_TIMEOUT(w.list(2)->currentIndex(), 6, 1000);
    // Slot 1 keeps the unsaved choice instead of the file's new byte.
    QCOMPARE(w.list(1)->currentIndex(), chosen);
    QVERIFY(w.form.hasUnsavedChoices());
    // Saving asks once about slot 1, changed on both sides; Overwrite writes the choice and keeps
    // the outside value in slot 2.
    dialogs.questionAnswers = {QStringLiteral("Overwrite")};
    QVERIFY(w.form.save());
    QCOMPARE(dialogs.count(QStringLiteral("question")), 1);
    QCOMPARE(image.byteAt(0xC2E9D), std::uint8_t(chosen));
    QCOMPARE(image.byteAt(0xC2E9E), std::uint8_t(6));
  }

  void aDragAsksAtMostOnce() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    Shop w;
    w.open(dialogs, image.path());
    w.list(1)->setCurrentIndex((image.byteAt(0xC2E9D) + 1) % kShopItemCount);
    dialogs.questionAnswers = {QStringLiteral("Cancel")};
    QScrollBar* bar = w.scroll();
    // The question comes at the first slider move; after Cancel the window stays on shop 1 for the
    // rest of the drag and asks nothing more.
    bar->setTracking(false);
    bar->setSliderDown(true);
    for (int k : {2, 3, 4}) {
      bar->setSliderPosition(k);
      QCOMPARE(w.form.shownShop(), 1);
    }
    bar->setSliderDown(false);
    QCOMPARE(dialogs.count(QStringLiteral("question")), 1);
    // After release the bar is back at 1 and the choice is still unsaved.
    QCOMPARE(bar->value(), 1);
    QVERIFY(w.form.hasUnsavedChoices());
  }

  void nothingToSaveAsksNothing() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    Shop w;
    w.open(dialogs, image.path());
    w.list(1)->setCurrentIndex((image.byteAt(0xC2E9D) + 1) % kShopItemCount);
    w.trigger("mnusave");
    QVERIFY(!w.form.hasUnsavedChoices());
    // After a save nothing is unsaved, so moving to shop 5 asks nothing.
    w.scroll()->setValue(5);
    QCOMPARE(w.form.shownShop(), 5);
    QCOMPARE(dialogs.count(QStringLiteral("question")), 0);
  }

  // A slot another program changed since the shop was loaded keeps its byte
  // when the user saved only another slot.
  void saveWritesOnlyTheChangedSlots() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    Shop w;
    w.open(dialogs, image.path());
    const int chosen = (image.byteAt(0xC2E9D) + 1) % kShopItemCount;
    w.list(1)->setCurrentIndex(chosen);
    // rebase makes this outside write part of the baseline, so changedOffsets() can show only what
    // Save itself wrote.
    image.poke(0xC2E9E, QByteArray("\x07", 1));  // slot 2, by another program
    image.rebase();
    w.trigger("mnusave");
    // Only slot 1, the one chosen here, is written; slot 2 keeps the 7 written from outside, and
    // no question is asked because the two did not both change one slot.
    QCOMPARE(image.changedOffsets(), QList<qint64>{0xC2E9D});
    QCOMPARE(image.byteAt(0xC2E9E), std::uint8_t(7));
    QCOMPARE(dialogs.count(QStringLiteral("question")), 0);
  }

  // Ctrl+Q (File > Exit) ends the program, the About window too; Ctrl+W
  // closes the main window alone, and About stays until closed itself.
  void quitClosesEveryWindowCloseOnlyThisOne_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("aboutLeft");
    // The key column holds the key as an int, and aboutLeft is how many About windows must stay
    // visible afterwards.
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << 0;
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << 1;
  }
  void quitClosesEveryWindowCloseOnlyThisOne() {
    QFETCH(int, key);
    QFETCH(int, aboutLeft);
    Shop w;
    w.form.show();
    // About opens first, then the main window is made active so the shortcut reaches it and not
    // the About window.
    w.trigger("mnuabout");
    w.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    PressKey(key, Qt::ControlModifier);
    QVERIFY(!w.form.isVisible());
    QCOMPARE(VisibleAboutWindows().size(), aboutLeft);
    // A leftover About window is closed so later tests start without one.
    for (QWidget* about : VisibleAboutWindows()) about->close();
  }

  // The About window is put away by Escape or Ctrl+W.
  void escapeClosesAbout() {
    Shop w;
    w.trigger("mnuabout");
    QWidget* about = VisibleAboutWindows().value(0);
    QVERIFY(about);
    about->activateWindow();
    // Escape is only handled once the About window itself is active.
    QVERIFY(QTest::qWaitForWindowActive(about));
    PressKey(Qt::Key_Escape);
    QTRY_VERIFY(VisibleAboutWindows().isEmpty());
  }

  // Without a mouse: a slot's choice marks the title "*" and Ctrl+S clears
  // it; Escape closes a slot's open list, not the window; Ctrl+W asks about
  // unsaved choices as the close box does.
  void keyboardMarksUnsavedChoicesAndClosesAsTheCloseBox() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    Shop w;
    w.form.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    dialogs.openAnswers.append(image.path());
    PressKey(Qt::Key_O, Qt::ControlModifier);
    // After opening, the title carries the placeholder but is not yet marked as modified.
    QVERIFY(w.form.windowTitle().endsWith(QLatin1String("[*]")));
    QVERIFY(!w.form.isWindowModified());
    QVERIFY(TabTo(QStringLiteral("Combo1(0)")));
    // As in the other keyboard test, the key is chosen so that the index always changes.
    const bool atEnd = w.list(1)->currentIndex() == w.list(1)->count() - 1;
    PressKey(atEnd ? Qt::Key_Up : Qt::Key_Down);
    QVERIFY(w.form.isWindowModified());

    // Alt+Down drops the list; the first Escape only closes it, and the second one neither closes
    // the window nor changes the choice.
    PressKey(Qt::Key_Down, Qt::AltModifier);  // the slot's list drops
    QTRY_VERIFY(w.list(1)->view()->isVisible());
    const int shown = w.list(1)->currentIndex();
    PressKey(Qt::Key_Escape);
    QTRY_VERIFY(!w.list(1)->view()->isVisible());
    PressKey(Qt::Key_Escape);
    QVERIFY(w.form.isVisible());
    QCOMPARE(w.list(1)->currentIndex(), shown);

    // Ctrl+W asks about the unsaved choice just as the close box does; Cancel keeps the window
    // open and the file unchanged.
    dialogs.questionAnswers = {QStringLiteral("Cancel")};
    PressKey(Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(dialogs.count(QStringLiteral("question")), 1);
    QVERIFY(w.form.isVisible());
    QCOMPARE(image.contents(), image.original());

    // Ctrl+S writes slot 1 of shop 1 and clears the modified mark.
    PressKey(Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!w.form.isWindowModified());
    const qint64 slot = FindShop(1)->slotOffset(1);
    QCOMPARE(image.changedOffsets(), QList<qint64>{slot});
    // A new choice marks the window again; Discard on Ctrl+W closes it, and the file keeps only
    // what was saved before.
    PressKey(atEnd ? Qt::Key_Up : Qt::Key_Down);
    QVERIFY(w.form.isWindowModified());
    dialogs.questionAnswers = {QStringLiteral("Discard")};
    PressKey(Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(dialogs.count(QStringLiteral("question")), 2);
    QVERIFY(!w.form.isVisible());
    QCOMPARE(image.changedOffsets(), QList<qint64>{slot});
  }
};

QTEST_MAIN(TstShopWindow)
#include "tst_shop_window.moc"
