// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "item_catalogue.h"
#include "picker_window.h"

#include <QSignalSpy>
#include <QtTest>
#include <QtWidgets>

using namespace varnel;

class TstItemPicker : public QObject {
  Q_OBJECT
 private slots:
  void holdsTheCatalogueHiddenAndUnchosen() {
    PickerWindow window;
    window.show();
    ItemPicker* picker = window.picker[0];
    // A fresh picker is hidden, not editable and has no current entry.
    QVERIFY(!picker->isVisible());
    QVERIFY(!picker->isEditable());
    QCOMPARE(picker->currentIndex(), -1);
    // One entry per catalogue id, in id order, with the text read as Latin-1.
    QCOMPARE(picker->count(), kItemCount);
    for (int id = 0; id < kItemCount; ++id)
      QCOMPARE(picker->itemText(id), QString::fromLatin1(ItemCatalogue[id]));
    // The button face and the drop list share the same pale yellow.
    QCOMPARE(picker->palette().color(QPalette::Button), QColor(255, 255, 192));
    QCOMPARE(picker->view()->palette().color(QPalette::Base), QColor(255, 255, 192));
  }

  void choosingWritesTheId_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    // The row names are labels only. The field must get the plain decimal id without leading
    // zeros, e.g. 7 gives "7".
    QTest::newRow("061 Masamune (medium)") << 61 << "61";
    QTest::newRow("066 Masamune (strong)") << 66 << "66";
    QTest::newRow("082 Masamune (none)") << 82 << "82";
    QTest::newRow("000 =") << 0 << "0";
    QTest::newRow("007 Dark Saber") << 7 << "7";
    QTest::newRow("240 nameless") << 240 << "240";
    QTest::newRow("255 =") << 255 << "255";
  }
  void choosingWritesTheId() {
    QFETCH(int, index);
    QFETCH(QString, text);
    PickerWindow window;
    window.show();
    // "999" first turns the field red, so the white afterwards shows that the choice recoloured
    // it.
    window.field[0]->setText(QStringLiteral("999"));  // red before the choice
    QSignalSpy chosen(window.picker[0], &ItemPicker::chosen);
    window.picker[0]->open();
    // choose() writes the id, hides both the picker and its list, and emits chosen once with the
    // index.
    window.picker[0]->choose(index);
    QCOMPARE(window.field[0]->text(), text);
    QCOMPARE(window.field[0]->colour(), FieldColour::White);
    QVERIFY(!window.picker[0]->isVisible());
    QVERIFY(!window.picker[0]->view()->isVisible());
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toInt(), index);
  }

  void aUserChoiceGoesThroughActivation() {
    PickerWindow window;
    window.show();
    // With the list kept shut, the emitted activated signal is the only thing that can write 146.
    window.picker[0]->setDropListOnOpen(false);
    window.picker[0]->open();
    emit window.picker[0]->activated(146);
    QCOMPARE(window.field[0]->text(), QStringLiteral("146"));
    QVERIFY(!window.picker[0]->isVisible());
  }

  void settingTheIndexInCodeChoosesNothing() {
    PickerWindow window;
    window.show();
    window.field[0]->setText(QStringLiteral("5"));
    // Setting the index in code writes nothing; only activation or choose() changes the field.
    window.picker[0]->setCurrentIndex(9);
    QCOMPARE(window.field[0]->text(), QStringLiteral("5"));
  }

  void openingNeverPreselectsFromTheField() {
    PickerWindow window;
    window.show();
    ItemPicker* picker = window.picker[0];
    window.field[0]->setText(QStringLiteral("61"));
    picker->open();
    // open() never reads the field: "61" in the field leaves the picker at -1.
    QCOMPARE(picker->currentIndex(), -1);
    picker->choose(5);
    window.field[0]->setText(QStringLiteral("61"));
    picker->open();
    // After choose(5), a new open shows 5 whatever the field holds.
    QCOMPARE(picker->currentIndex(), 5);  // the entry chosen last time
    QVERIFY(picker->isVisible());
  }

  void openDropsTheListOverItsRow() {
    PickerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A real click on the button. The list opens asynchronously, hence QTRY_VERIFY.
    QTest::mouseClick(window.button[0], Qt::LeftButton);
    QVERIFY(window.picker[0]->isVisible());
    QTRY_VERIFY(window.picker[0]->view()->isVisible());
    // Front of the row: the picker is the topmost child under its button.
    QCOMPARE(window.childAt(window.button[0]->geometry().center()), window.picker[0]);
  }

  void twoPickersAreIndependent() {
    PickerWindow window;
    window.show();
    window.field[1]->setText(QStringLiteral("3"));
    // Each picker keeps its own current index: picker 1 stays at 12 while picker 0 opens and
    // chooses 200.
    window.picker[1]->choose(12);
    window.field[1]->setText(QStringLiteral("3"));
    window.picker[0]->open();
    QVERIFY(!window.picker[1]->isVisible());
    QCOMPARE(window.picker[1]->currentIndex(), 12);
    window.picker[0]->choose(200);
    QCOMPARE(window.field[0]->text(), QStringLiteral("200"));
    QCOMPARE(window.field[1]->text(), QStringLiteral("3"));
    QCOMPARE(window.picker[1]->currentIndex(), 12);
    // Opening the second leaves the first as it is.
    window.picker[0]->setDropListOnOpen(false);
    window.picker[0]->open();
    // Opening picker 1 leaves picker 0 open and at 200, so both are visible at once.
    QTest::mouseClick(window.button[1], Qt::LeftButton);
    QVERIFY(window.picker[0]->isVisible());
    QVERIFY(window.picker[1]->isVisible());
    QCOMPARE(window.picker[0]->currentIndex(), 200);
  }

  void hidingLeavesTheFieldAlone() {
    PickerWindow window;
    window.show();
    window.field[0]->setText(QStringLiteral("17"));
    window.picker[0]->open();
    // hide() alone writes nothing, and the list it dropped goes with it.
    window.picker[0]->hide();  // another record selected
    QCOMPARE(window.field[0]->text(), QStringLiteral("17"));
    QVERIFY(!window.picker[0]->view()->isVisible());
  }

  void typingADigitHidesAndTypes() {
    PickerWindow window;
    window.show();
    window.field[0]->setText(QStringLiteral("1"));
    // end(false) puts the cursor after "1" without selecting, so the digit appends.
    window.field[0]->end(false);
    window.picker[0]->open();
    window.picker[1]->setDropListOnOpen(false);
    window.picker[1]->open();
    // The window's key filter hides both pickers, even the one that never dropped its list, and
    // the key still types, giving "12".
    QTest::keyClick(window.field[0], Qt::Key_2);
    QCOMPARE(window.field[0]->text(), QStringLiteral("12"));
    QVERIFY(!window.picker[0]->isVisible());
    QVERIFY(!window.picker[1]->isVisible());
  }
};

QTEST_MAIN(TstItemPicker)
#include "tst_item_picker.moc"
