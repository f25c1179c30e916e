// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "character_pictures.h"
#include "character_program.h"
#include "character_window.h"
#include "image_helpers.h"
#include "item_picker.h"
#include "numeric_field.h"
#include "rom_chooser.h"
#include "scripted_dialogs.h"
#include "synthetic_image.h"
#include "widget_helpers.h"

#include <QtTest>
#include <QtWidgets>

using namespace varnel;
using namespace varnel::testing;

namespace {

// Builds a synthetic image, of the standard size unless given another, then opens a
// CharacterWindow on it and shows it. The members are declared dialogs first, so the scripted seam
// is constructed before the image and window and destroyed after them, and it stays installed for
// the window's whole life.
struct Fixture {
  explicit Fixture(qint64 size = kSyntheticImageSize) : image(size) {
    // FittingMp is passed 0x200 only for the standard size, the same 0x200 that separates
    // copier-header addresses from headerless ones in addressMessages. Any other size passes 0.
    FittingMp(image, size == kSyntheticImageSize ? 0x200 : 0);
    // The window is built straight from the image path, so no chooser appears. show() is needed
    // before tests click widgets or wait for activation.
    window = std::make_unique<CharacterWindow>(RomLocation::FromChosenFile(image.path()));
    window->show();
  }
  template <typename T = QWidget>
  T* find(const QString& name) const {
    return Find<T>(window.get(), name);
  }
  // PROP(n) is the field for byte +n of the shown character's record, as the "+offset" label
  // tooltips in controlsAsDesigned confirm. PROP(100) is the money field, whose word lies at
  // 0x1B02A8 instead.
  NumericField* prop(int index) const { return find<NumericField>(QStringLiteral("PROP(%1)").arg(index)); }
  // Clicking portrait c commits the shown character's fields and then switches to character c, as
  // portraitClickCommitsAndShowsTheChosen checks.
  void clickPortrait(int c) const {
    QTest::mouseClick(find(QStringLiteral("Image1(%1)").arg(c)), Qt::LeftButton);
  }
  // Replaces the field's text as a user would: focus, select all, Backspace, then the keys.
  // Nothing reaches the file until a commit such as a portrait click or closing.
  void type(int index, const QString& text) const {
    NumericField* field = prop(index);
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
  }

  ScriptedDialogs dialogs;
  SyntheticImage image;
  std::unique_ptr<CharacterWindow> window;
};

}  // namespace

// Each slot builds its own image and window, so no test depends on file state left by another.
class TstCharacterWindow : public QObject {
  Q_OBJECT
 private slots:
  // Undo and redo over stats, money and an item strength, each by its key:
  // the file byte for byte as it was at each step, the character shown.
  void undoAndRedoWalkStatsMoneyAndStrength() {
    Fixture f;
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    // files[0] is the untouched image, and files[1] and files[2] are the snapshots after each
    // commit. Undo and redo are compared against them byte for byte.
    QList<QByteArray> files{f.image.contents()};
    f.type(0, QStringLiteral("321"));
    f.type(100, QStringLiteral("10000"));
    f.clickPortrait(2);  // commits Chrono and the money, shows Lucca
    files << f.image.contents();
    // The next input box is answered "42" as the Wood Sword's new strength.
    f.dialogs.inputAnswers = {QStringLiteral("42")};
    // Check1 is the toggle strip that widens the window so the item pane shows.
    QTest::mouseClick(f.find(QStringLiteral("Check1")), Qt::LeftButton);
    auto* list = f.find<QListWidget>(QStringLiteral("ItemList"));
    // Row 1 of ItemList is the Wood Sword, whose strength byte is 0xC0467 = 0xC0462 + 1*5.
    const QRect wood = list->visualItemRect(list->item(1));
    // A single click selects the row first; the double-click then opens the strength box.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, wood.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, wood.center());
    files << f.image.contents();
    QCOMPARE(f.image.byteAt(0xC0467), std::uint8_t(42));

    // Shortcut keys are sent to a focused field, so undo and redo are driven from PROP(0).
    NumericField* field = f.prop(0);
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);  // the strength
    // One undo removes only the strength write, leaving exactly the state after the first commit.
    QCOMPARE(DiffOffsets(files[1], f.image.contents()), QList<qint64>{});
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);  // Chrono and the money
    QCOMPARE(DiffOffsets(files[0], f.image.contents()), QList<qint64>{});
    // Undoing the first commit also brings back the character that was shown then, not just the
    // bytes.
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Chrono — game.SMC"));
    QCOMPARE(f.prop(100)->text(), QString::number(ReadWord(f.image, 0x1B02A8)));
    // Ctrl+Y redoes one step, back to files[1], with the money shown as typed.
    QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(DiffOffsets(files[1], f.image.contents()), QList<qint64>{});
    QCOMPARE(f.prop(100)->text(), QStringLiteral("10000"));
    // Ctrl+Shift+Z is a second redo key and reapplies the strength write.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(DiffOffsets(files[2], f.image.contents()), QList<qint64>{});
  }

  // Ctrl+O: the shown character committed, another image in the same window.
  void openAnotherImage() {
    Fixture f;
    // The second image gets its own name, so the title change can be seen.
    SyntheticImage second(kSyntheticImageSize, QStringLiteral("second.SMC"));
    f.type(100, QStringLiteral("12345"));
    // The chooser is modal, so openAnother() blocks in its event loop. This zero-delay timer fires
    // inside that loop and picks the second file.
    QTimer::singleShot(0, [&] {
      if (auto* chooser = qobject_cast<RomChooser*>(QApplication::activeModalWidget()))
        chooser->chooseFile(second.path());
    });
    f.window->openAnother();
    // The money typed into the first image is committed before the window switches images.
    QCOMPARE(ReadWord(f.image, 0x1B02A8), 12345);
    QCOMPARE(f.window->location().imagePath(), second.path());
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Chrono — second.SMC"));
    // The fields are reloaded from the second image, and that image is left unwritten.
    QCOMPARE(f.prop(100)->text(), QString::number(ReadWord(second, 0x1B02A8)));
    QVERIFY(second.changedOffsets().isEmpty());
  }

  void startShowsChronoAndWritesNothing() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    CharacterWindow window(RomLocation::FromChosenFile(image.path()));
    // The title is already set by the constructor, before the window is shown.
    QCOMPARE(window.windowTitle(), QStringLiteral("Chrono — game.SMC"));  // before the first show
    window.show();
    QCOMPARE(window.objectName(), QStringLiteral("Form1"));
    // HP is a little-endian word at the start of Chrono's record, 0xC0203.
    QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("PROP(0)"))->text(),
             QString::number(image.byteAt(0xC0203) | (image.byteAt(0xC0204) << 8)));
    // SPEED (byte +10) is shown one above its stored byte, so a stored 0x00 reads 1 and 0xFF reads
    // 256.
    QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("PROP(10)"))->text(),
             QString::number(image.byteAt(0xC020D) + 1));
    // The selection starts on entry 0, Chrono.
    QVERIFY(window.tables().hasSelection());
    QCOMPARE(window.tables().currentEntry(), 0);
    QVERIFY(dialogs.shown.isEmpty());
    // Opening and showing the window must not write a single byte.
    QCOMPARE(image.contents(), image.original());
  }

  void chooserStartWritesNothing() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    // The callback receives the chooser that StartCharacterEditor shows when given only a folder.
    // It checks the chooser's name and double-clicks game.SMC as a user would.
    OnNextModal([](QWidget* chooser) {
      QVERIFY(chooser);
      QCOMPARE(chooser->objectName(), QStringLiteral("CF1"));
      auto* files = chooser->findChild<QListWidget*>(QStringLiteral("File1"));
      const QList<QListWidgetItem*> found = files->findItems(QStringLiteral("game.SMC"), Qt::MatchExactly);
      QCOMPARE(found.size(), 1);
      const QPoint at = files->visualItemRect(found.first()).center();
      QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, at);
      QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, at);
    });
    const std::unique_ptr<CharacterWindow> window = StartCharacterEditor(image.folder());
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Chrono — game.SMC"));
    QCOMPARE(image.contents(), image.original());
    QVERIFY(dialogs.shown.isEmpty());
  }

  void fileArgumentStartsWithoutTheChooser() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    // A chooser here would be a fault: close it so the test ends either way.
    bool chooserShown = false;
    // The guard polls every 5 ms, and only while StartCharacterEditor runs. It is stopped right
    // after, so later modals are untouched.
    QTimer guard;
    connect(&guard, &QTimer::timeout, [&] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        chooserShown = true;
        modal->close();
      }
    });
    guard.start(5);
    // An empty folder plus a file path makes the editor open the file directly.
    const std::unique_ptr<CharacterWindow> window = StartCharacterEditor(QString(), image.path());
    guard.stop();
    QVERIFY(!chooserShown);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->windowTitle(), QStringLiteral("Chrono — game.SMC"));
    QCOMPARE(image.contents(), image.original());
    QVERIFY(dialogs.shown.isEmpty());
  }

  void chooserCancelEndsWithoutWindow() {
    SyntheticImage image;
    OnNextModal([](QWidget* chooser) {
      QVERIFY(chooser);
      // Pressing Command1(0) in the chooser makes StartCharacterEditor return no window, and
      // nothing is written.
      QTest::mouseClick(chooser->findChild<QPushButton*>(QStringLiteral("Command1(0)")), Qt::LeftButton);
    });
    QVERIFY(!StartCharacterEditor(image.folder()));
    QCOMPARE(image.contents(), image.original());
  }

  void controlsAsDesigned() {
    Fixture f;
    // Pixels are twips divided by 15: 5445/15 = 363 and 6480/15 = 432.
    QCOMPARE(f.window->size(), QSize(363, 432));  // 5445 x 6480 twips
    QCOMPARE(f.find(QStringLiteral("Frame1"))->geometry(), QRect(0, 0, 198, 395));
    QCOMPARE(f.find(QStringLiteral("Image1(3)"))->geometry(), QRect(3, 200, 96, 96));
    QCOMPARE(f.find(QStringLiteral("Image1(6)"))->geometry(), QRect(99, 296, 96, 96));
    QCOMPARE(f.find(QStringLiteral("Image2"))->geometry(), QRect(120, 32, 51, 51));
    // Check1 is a 17-pixel strip at x=346, inside the narrow width of 363. Frame2 starts at x=368,
    // past that width, so the item pane is clipped until the window widens.
    QCOMPARE(f.find(QStringLiteral("Check1"))->geometry(), QRect(346, 0, 17, 393));
    QCOMPARE(f.find(QStringLiteral("Frame2"))->geometry(), QRect(368, 0, 193, 393));
    QCOMPARE(f.find(QStringLiteral("ItemChanger(39)"))->geometry(), QRect(184, 368, 161, 21));
    QCOMPARE(f.prop(100)->geometry(), QRect(72, 400, 57, 24));
    // Each portrait's tooltip is its entry in CharacterNames.
    for (int c = 0; c < kCharacterCount; ++c) {
      QCOMPARE(f.find(QStringLiteral("Image1(%1)").arg(c))->toolTip(),
               QString::fromLatin1(CharacterNames[c]));
    }

    const QStringList labels = {"HP=",    "HP MAX=", "MP=", "MP MAX=", "POWER=",   "STAMINA=",
                                "SPEED=", "MAGIC=",  "HIT", "EVADE",   "MAG DEF=", "LEVEL="};
    // These are the byte offsets of each labelled stat in a character record. HP, HP MAX, MP and
    // MP MAX step by 2, so they take two bytes each; the rest step by 1.
    const int offsets[] = {0, 2, 4, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    for (int k = 0; k < 12; ++k) {
      auto* label = f.find<QLabel>(QStringLiteral("Label1(%1)").arg(k));
      QCOMPARE(label->text(), labels[k]);
      QCOMPARE(label->toolTip(), QStringLiteral("+%1").arg(offsets[k]));
      // Row k sits 24 pixels below row k-1: labels start at x=195 and fields at x=288.
      QCOMPARE(label->geometry(), QRect(195, 24 * k, 90, 24));
      QCOMPARE(f.prop(offsets[k])->geometry(), QRect(288, 24 * k, 57, 24));
    }
    QCOMPARE(f.find<QLabel>(QStringLiteral("Label1(13)"))->text(), QStringLiteral("MONEY="));
    const QStringList buttons = {"Helmet", "Armor", "Weapon", "Item"};
    // Fields 36 to 39 (Helmet, Armor, Weapon, Item) each have a button and an ItemChanger picker.
    // The picker stays hidden until its button is clicked.
    for (int i = 36; i <= 39; ++i) {
      QCOMPARE(f.find<QPushButton>(QStringLiteral("Command1(%1)").arg(i))->text(), buttons[i - 36]);
      QCOMPARE(f.prop(i)->toolTip(), QStringLiteral("+%1").arg(i));
      QVERIFY(!f.find(QStringLiteral("ItemChanger(%1)").arg(i))->isVisible());
    }
    QCOMPARE(f.find<QCheckBox>(QStringLiteral("ShowAddresses1"))->text(), QStringLiteral("Pop-up Addresses"));
    QVERIFY(!f.find<QCheckBox>(QStringLiteral("ShowAddresses1"))->isChecked());
    QCOMPARE(f.find<QGroupBox>(QStringLiteral("Frame2"))->title(), QStringLiteral("Item Editor"));

    auto* list = f.find<QListWidget>(QStringLiteral("ItemList"));
    // The list holds 148 entries, ids 0 to 147. Entry 0 is a single blank and entry 42 is empty.
    // List text keeps the names' own spaces, while the picker shows the id padded to three digits.
    QCOMPARE(list->count(), 148);
    QCOMPARE(list->item(0)->text(), QStringLiteral(" "));
    QCOMPARE(list->item(1)->text(), QStringLiteral(" Wood Sword "));
    QCOMPARE(list->item(42)->text(), QString());
    QCOMPARE(list->item(61)->text(), QStringLiteral(" Masamune (medium)"));
    QCOMPARE(list->item(147)->text(), QStringLiteral(" Mermaid Cap "));
    QCOMPARE(f.find<ItemPicker>(QStringLiteral("ItemChanger(36)"))->itemText(1),
             QStringLiteral("001 = Wood Sword "));
  }

  // limit is the largest value the field accepts and length is the most characters it takes. MP
  // and MP MAX allow five characters under a limit of 255. SPEED's limit is 256 because it is
  // shown one above its byte.
  void fieldLimits_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("length");
    QTest::newRow("HP") << 0 << 65535 << 5;
    QTest::newRow("HP MAX") << 2 << 65535 << 5;
    QTest::newRow("MP") << 4 << 255 << 5;
    QTest::newRow("MP MAX") << 6 << 255 << 5;
    QTest::newRow("POWER") << 8 << 255 << 3;
    QTest::newRow("SPEED") << 10 << 256 << 3;
    QTest::newRow("LEVEL") << 15 << 255 << 3;
    QTest::newRow("Weapon") << 38 << 255 << 3;
    QTest::newRow("MONEY") << 100 << 65535 << 5;
  }
  void fieldLimits() {
    QFETCH(int, index);
    QFETCH(int, limit);
    QFETCH(int, length);
    Fixture f;
    QCOMPARE(f.prop(index)->limit(), std::uint32_t(limit));
    QCOMPARE(f.prop(index)->maxLength(), length);
    QVERIFY(f.prop(index)->isEnabled());
  }

  // Outer widths 5550 and 8535 twips include the 105-twip border that the
  // window manager draws here, so the client widths are 5445 and 8430 twips.
  void toggleStripSetsTheWidth() {
    Fixture f;
    auto* strip = f.find<QAbstractButton>(QStringLiteral("Check1"));
    QVERIFY(strip->isCheckable());
    QVERIFY(!strip->isChecked());
    QWidget* frame2 = f.find(QStringLiteral("Frame2"));
    // Frame2 begins at or past the narrow width, so it is off the visible area.
    QVERIFY(frame2->geometry().left() >= f.window->width());
    QTest::mouseClick(strip, Qt::LeftButton);
    QVERIFY(strip->isChecked());
    // Widened, the client width is 8430/15 = 562 pixels and Frame2 lies wholly inside it.
    QCOMPARE(f.window->width(), (8535 - 105) / 15);
    QVERIFY(f.window->rect().contains(frame2->geometry()));
    QTest::mouseClick(strip, Qt::LeftButton);
    // Unchecking returns to 5445/15 = 363 pixels, and the height stays 432.
    QCOMPARE(f.window->width(), (5550 - 105) / 15);
    QCOMPARE(f.window->height(), 6480 / 15);
  }

  void typedCharacterHidesAnOpenPicker_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");  // what PROP(0) holds afterwards
    // A letter is refused, so PROP(0) keeps "1". A digit is appended, giving "17". Either key must
    // hide the open picker.
    QTest::newRow("letter") << int(Qt::Key_A) << "1";
    QTest::newRow("digit") << int(Qt::Key_7) << "17";
  }
  void typedCharacterHidesAnOpenPicker() {
    QFETCH(int, key);
    QFETCH(QString, text);
    Fixture f;
    f.type(0, QStringLiteral("1"));
    auto* picker = f.find<ItemPicker>(QStringLiteral("ItemChanger(37)"));
    // Keeps the picker's drop-down list from opening with it, so the key press goes to the field.
    picker->setDropListOnOpen(false);
    QTest::mouseClick(f.find(QStringLiteral("Command1(37)")), Qt::LeftButton);
    QVERIFY(picker->isVisible());
    f.prop(0)->setFocus();
    QTest::keyClick(f.prop(0), Qt::Key(key));
    QVERIFY(!picker->isVisible());
    QCOMPARE(f.prop(0)->text(), text);
  }

  void weaponPickerWritesOnlyAtTheNextCommit() {
    Fixture f;
    auto* picker = f.find<ItemPicker>(QStringLiteral("ItemChanger(38)"));
    picker->setDropListOnOpen(false);
    QTest::mouseClick(f.find(QStringLiteral("Command1(38)")), Qt::LeftButton);
    // activated(61) is emitted as the picker does on a choice. Field 38 takes the id and the
    // picker hides.
    emit picker->activated(61);  // the user's choice of "061 = Masamune (medium)"
    QCOMPARE(f.prop(38)->text(), QStringLiteral("61"));
    QVERIFY(!picker->isVisible());
    // Choosing only fills the field; the file is still untouched.
    QCOMPARE(f.image.contents(), f.image.original());
    f.clickPortrait(1);
    // The portrait click commits, and only the Weapon byte 0xC0203 + 38 = 0xC0229 differs, because
    // every other field still holds its loaded value.
    QCOMPARE(f.image.changedOffsets(), QList<qint64>{0xC0203 + 38});
    QCOMPARE(f.image.byteAt(0xC0203 + 38), std::uint8_t(61));
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Marle — game.SMC"));
  }

  void portraitClickCommitsAndShowsTheChosen() {
    Fixture f;
    f.type(0, QStringLiteral("4660"));
    f.type(100, QStringLiteral("10000"));
    f.clickPortrait(1);
    // 4660 = 0x1234 and 10000 = 0x2710 are written little-endian: 34 12 at 0xC0203 and 10 27 at
    // 0x1B02A8.
    QCOMPARE(f.image.changedOffsets(), (QList<qint64>{0xC0203, 0xC0204, 0x1B02A8, 0x1B02A9}));
    QCOMPARE(f.image.contents().mid(0xC0203, 2), QByteArray("\x34\x12", 2));
    QCOMPARE(f.image.contents().mid(0x1B02A8, 2), QByteArray("\x10\x27", 2));
    // Marle's record starts 0x50 after Chrono's, at 0xC0253.
    QCOMPARE(f.prop(0)->text(), QString::number(f.image.byteAt(0xC0253) | (f.image.byteAt(0xC0254) << 8)));
    // Money is not per character, so it still reads 10000 after the switch.
    QCOMPARE(f.prop(100)->text(), QStringLiteral("10000"));
    auto* marle = f.find<QLabel>(QStringLiteral("Image1(1)"));
    // The chosen portrait gets a box frame and the others none. Image2 shows the same picture.
    QCOMPARE(marle->frameShape(), QFrame::Box);
    QCOMPARE(f.find<QLabel>(QStringLiteral("Image1(0)"))->frameShape(), QFrame::NoFrame);
    QCOMPARE(f.find<QLabel>(QStringLiteral("Image2"))->pixmap().toImage(), marle->pixmap().toImage());
    // Coming back reloads Chrono's committed HP from the file.
    f.clickPortrait(0);
    QCOMPARE(f.prop(0)->text(), QStringLiteral("4660"));
  }

  void sameCharacterAgainRewritesTheSameBytes() {
    Fixture f;
    // Clicking the character already shown commits unchanged fields, which writes back the same
    // bytes.
    f.clickPortrait(0);
    QCOMPARE(f.image.contents(), f.image.original());
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Chrono — game.SMC"));
  }

  void clampAtCommit_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("red");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shownAgain");
    // Columns: the typed text, whether the field turns red (over its limit), the bytes stored
    // after the commit, and the text read back. MP MAX is a word capped at 255, so 300 stores FF
    // 00. SPEED stores the typed value minus one, clamped to 0..255: 0 reads back 1, while 256 and
    // 257 both store 0xFF, and only 257 is red. An empty LEVEL stores 0.
    QTest::newRow("MP MAX 300") << 6 << "300" << true << QByteArray("\xFF\x00", 2) << "255";
    QTest::newRow("HP 70000") << 0 << "70000" << true << QByteArray("\xFF\xFF", 2) << "65535";
    QTest::newRow("SPEED 0") << 10 << "0" << false << QByteArray("\x00", 1) << "1";
    QTest::newRow("SPEED 256") << 10 << "256" << false << QByteArray("\xFF", 1) << "256";
    QTest::newRow("SPEED 257") << 10 << "257" << true << QByteArray("\xFF", 1) << "256";
    QTest::newRow("empty LEVEL") << 15 << "" << false << QByteArray("\x00", 1) << "0";
  }
  void clampAtCommit() {
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(bool, red);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shownAgain);
    Fixture f;
    f.type(index, typed);
    QCOMPARE(f.prop(index)->colour(), red ? FieldColour::Red : FieldColour::White);
    // Switching to Marle commits Chrono's fields. Switching back reloads them, which also clears
    // the red colour.
    f.clickPortrait(1);
    QCOMPARE(f.image.contents().mid(0xC0203 + index, stored.size()), stored);
    f.clickPortrait(0);
    QCOMPARE(f.prop(index)->text(), shownAgain);
    QCOMPARE(f.prop(index)->colour(), FieldColour::White);
  }

  void speedStoredAs255ComesBackUnchanged() {
    Fixture f;
    // poke then rebase makes 0xFF part of the baseline as Marle's SPEED byte, so original() and
    // changedOffsets are measured from it.
    f.image.poke(0xC0253 + 10, QByteArray("\xFF", 1));
    f.image.rebase();
    f.clickPortrait(1);
    QCOMPARE(f.prop(10)->text(), QStringLiteral("256"));
    QCOMPARE(f.prop(10)->colour(), FieldColour::White);
    // Leaving Marle commits the shown 256, which stores 0xFF again, so the file matches the
    // baseline.
    f.clickPortrait(2);
    QCOMPARE(f.image.contents(), f.image.original());
  }

  void closingWhileMagusIsShownSavesMagus() {
    Fixture f;
    // Index 6 is Magus, whose record starts at 0xC0203 + 6*0x50 = 0xC03E3.
    f.clickPortrait(6);
    f.type(0, QStringLiteral("4660"));
    auto* pop = f.find<QCheckBox>(QStringLiteral("ShowAddresses1"));
    // Pop-ups are turned on, yet closing must show no address message.
    pop->setChecked(true);
    f.dialogs.shown.clear();
    QVERIFY(f.window->close());
    QVERIFY(f.dialogs.shown.isEmpty());  // pop-ups are cleared first
    QVERIFY(!pop->isChecked());
    // Only Magus's HP word changes, to 34 12.
    QCOMPARE(f.image.changedOffsets(), (QList<qint64>{0xC03E3, 0xC03E4}));
    QCOMPARE(f.image.contents().mid(0xC03E3, 2), QByteArray("\x34\x12", 2));
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Chrono — game.SMC"));
  }

  void addressMessages_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QStringList>("expected");
    // Lucca's portrait, her Weapon field, the money field, her HP field.
    QTest::newRow("copier header") << kSyntheticImageSize << QStringList{"C02A3", "C02C9", "1B02A8", "C02A3"};
    QTest::newRow("headerless") << kHeaderlessImageSize << QStringList{"C00A3", "C00C9", "1B00A8", "C00A3"};
  }
  void addressMessages() {
    QFETCH(qint64, size);
    QFETCH(QStringList, expected);
    Fixture f(size);
    // With pop-ups off, clicking a field shows nothing.
    QTest::mouseClick(f.prop(0), Qt::LeftButton);
    QVERIFY(f.dialogs.shown.isEmpty());  // pop-ups off
    f.find<QCheckBox>(QStringLiteral("ShowAddresses1"))->setChecked(true);
    // POWER is byte +8 of Chrono's record; the portrait click below commits it.
    f.type(8, QStringLiteral("77"));
    f.clickPortrait(2);
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Lucca — game.SMC"));
    QTest::mouseClick(f.prop(38), Qt::LeftButton);
    QTest::mouseClick(f.prop(100), Qt::LeftButton);
    QTest::mouseClick(f.prop(0), Qt::LeftButton);
    // Each message is the file offset in upper-case hex with no prefix, and each is titled Varnel.
    QCOMPARE(f.dialogs.messages(), expected);
    for (const auto& shown : f.dialogs.shown) QCOMPARE(shown.title, QStringLiteral("Varnel"));
    // Chrono's POWER was saved after the message named Lucca.
    QCOMPARE(f.image.byteAt(CharacterStart[0] + 8 - (size == kSyntheticImageSize ? 0 : 0x200)),
             std::uint8_t(77));
  }

  void itemListDoubleClickEditsStrength() {
    Fixture f;
    f.dialogs.inputAnswers = {QStringLiteral("42")};
    f.find<QCheckBox>(QStringLiteral("ShowAddresses1"))->setChecked(true);
    QTest::mouseClick(f.find(QStringLiteral("Check1")), Qt::LeftButton);
    auto* list = f.find<QListWidget>(QStringLiteral("ItemList"));
    const QRect wood = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, wood.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, wood.center());
    // With pop-ups on, the address message comes before the strength box.
    QCOMPARE(f.dialogs.messages(), QStringList{"C0467"});
    QCOMPARE(f.dialogs.count(QStringLiteral("input")), 1);
    // The name is upper-cased with its leading and trailing spaces kept, which gives the doubled
    // spaces around WOOD SWORD.
    QCOMPARE(f.dialogs.shown.last().text, QStringLiteral("Give the  WOOD SWORD  what strength (1-255)?"));
    QCOMPARE(f.image.changedOffsets(), QList<qint64>{0xC0467});
    QCOMPARE(f.image.byteAt(0xC0467), std::uint8_t(42));
  }

  void failedSaveKeepsWhatWasTypedForRetry() {
    Fixture f;
    f.type(0, QStringLiteral("4660"));
    // The image is made read-only so that the commit on the portrait click fails.
    f.image.setWritable(false);
    f.dialogs.failureAnswers = {FailureChoice::Retry};
    // The image is made writable again when the failure box appears, so the scripted Retry
    // succeeds.
    f.dialogs.onFailure = [&] { f.image.setWritable(true); };
    f.clickPortrait(3);
    QCOMPARE(f.dialogs.count(QStringLiteral("failure")), 1);
    // The typed HP survives the failure and is written by the retry, and the switch to Robo (entry
    // 3) still completes.
    QCOMPARE(f.image.contents().mid(0xC0203, 2), QByteArray("\x34\x12", 2));
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Robo — game.SMC"));
    QCOMPARE(f.window->tables().currentEntry(), 3);
  }

  // Without a mouse: a character picked from the portraits, the item pane
  // opened, an item's strength edited from the list.
  void keyboardAlonePicksACharacterAndEditsAnItem() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    // Focus starts on the first portrait.
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Image1(0)"));
    PressKey(Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Image1(1)"));
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Chrono — game.SMC"));  // moving picks nobody
    // Arrow keys only move focus between portraits; Return chooses the focused one.
    PressKey(Qt::Key_Right);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Image1(2)"));
    PressKey(Qt::Key_Return);
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Lucca — game.SMC"));
    QCOMPARE(f.find<QLabel>(QStringLiteral("Image1(2)"))->frameShape(), QFrame::Box);

    QVERIFY(TabTo(QStringLiteral("Check1")));
    // Space toggles the strip, widening the window so the item pane shows.
    PressKey(Qt::Key_Space);
    QCOMPARE(f.window->width(), (kWideWindowTwips - kWindowBorderTwips) / 15);
    PressKey(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("ItemList"));
    // Home goes to entry 0 and Down to entry 1, the Wood Sword. Return then opens its strength
    // box.
    PressKey(Qt::Key_Home);
    PressKey(Qt::Key_Down);
    f.dialogs.inputAnswers = {QStringLiteral("42")};
    PressKey(Qt::Key_Return);
    QCOMPARE(f.dialogs.count(QStringLiteral("input")), 1);
    QCOMPARE(f.image.changedOffsets(), QList<qint64>{0xC0467});
    QCOMPARE(f.image.byteAt(0xC0467), std::uint8_t(42));
  }

  // Ctrl+W closes the window and Ctrl+Q quits, both as the close box does:
  // the value typed is committed first, and nothing else in the file moves.
  void keyboardClosesAfterCommitting_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl+W") << int(Qt::Key_W);
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q);
  }
  void keyboardClosesAfterCommitting() {
    QFETCH(int, key);
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QVERIFY(TabTo(QStringLiteral("PROP(0)")));
    // Ctrl+A selects the field's text, so the typed digits replace it.
    PressKey(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4660"));
    PressKey(key, Qt::ControlModifier);
    QVERIFY(!f.window->isVisible());
    // The expected image is the original with only Chrono's HP word set to 0x1234.
    QByteArray expected = f.image.original();
    expected[0xC0203] = '\x34';  // Chrono's HP
    expected[0xC0204] = '\x12';
    QCOMPARE(f.image.changedOffsets(), DiffOffsets(f.image.original(), expected));
    QVERIFY(f.dialogs.shown.isEmpty());
  }

  // Escape in an open item list puts the list and its picker away and gives
  // the keys back to the field; it never closes the window.
  void escapeClosesThePickerNotTheWindow() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QVERIFY(TabTo(QStringLiteral("Command1(38)")));
    PressKey(Qt::Key_Space);
    auto* picker = f.find<ItemPicker>(QStringLiteral("ItemChanger(38)"));
    // QTRY_VERIFY is used because the list view opens and closes asynchronously.
    QTRY_VERIFY(picker->view()->isVisible());
    PressKey(Qt::Key_Escape);
    QTRY_VERIFY(!picker->view()->isVisible());
    QVERIFY(!picker->isVisible());
    // Focus returns to the Weapon field whose picker was closed.
    QCOMPARE(QApplication::focusWidget(), f.prop(38));
    // A second Escape reaches the field with no picker open and must leave the window up.
    PressKey(Qt::Key_Escape);
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.image.contents(), f.image.original());
  }

  void theItemPaneLeavesTheTabOrderWhileItIsHidden() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    // While the pane is hidden, Tab cannot reach the list.
    QVERIFY(!TabTo(QStringLiteral("ItemList")));
    QVERIFY(!f.find(QStringLiteral("Frame2"))->isVisible());
  }

  void portraitsAreOurOwnAndDistinct() {
    QList<QImage> seen;
    QList<QRgb> corners;
    for (int c = 0; c < kCharacterCount; ++c) {
      const QImage picture = CharacterPortrait(c).toImage();
      QCOMPARE(picture.size(), QSize(kPortraitSide, kPortraitSide));
      QVERIFY(!seen.contains(picture));
      // The pixel at (1,1) must differ between every pair of portraits.
      QVERIFY(!corners.contains(picture.pixel(1, 1)));  // each its own colour
      seen.append(picture);
      corners.append(picture.pixel(1, 1));
    }
    // The strip is drawn differently when checked and unchecked at its 17 x 393 size.
    QVERIFY(ToggleStripPicture(false, {17, 393}).toImage() != ToggleStripPicture(true, {17, 393}).toImage());
    QVERIFY(!CharacterEditorIcon().isNull());
  }
};

// QTEST_MAIN creates a QApplication, which the widgets under test need.
QTEST_MAIN(TstCharacterWindow)
#include "tst_character_window.moc"
