// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "picker_window.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QtTest>
#include <QtWidgets>

using namespace varnel;

// Drives a PickerWindow with real key and input-method events, then checks field text, picker
// visibility and characterTyped against what WindowKeyFilter::eventFilter decides for each key.
class TstWindowKeyFilter : public QObject {
  Q_OBJECT
 private slots:
  // Each key typed into a field holding "12" while a picker is open.
  void characterKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("field");
    // With the cursor after "12", the digit 5 is Passed and gives "125"; letters, punctuation,
    // space, Enter and Escape are Discarded and leave "12", yet each one still hides the picker.
    QTest::newRow("digit") << int(Qt::Key_5) << "5"
                           << "125";
    QTest::newRow("letter") << int(Qt::Key_A) << "a"
                            << "12";
    QTest::newRow("minus") << int(Qt::Key_Minus) << "-"
                           << "12";
    QTest::newRow("full stop") << int(Qt::Key_Period) << "."
                               << "12";
    QTest::newRow("space") << int(Qt::Key_Space) << " "
                           << "12";
    QTest::newRow("Enter") << int(Qt::Key_Return) << "\r"
                           << "12";
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << "\r"
                                  << "12";
    // Classify returns Discarded for Escape by its key code, before the text is examined, so the
    // "\x1b" text does not decide the outcome.
    QTest::newRow("Escape") << int(Qt::Key_Escape) << "\x1b"
                            << "12";
    // Backspace is Passed by its key code, although its "\b" text is not printable, so it deletes
    // the "2" and leaves "1".
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << "\b"
                               << "1";
  }
  void characterKeys() {
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, field);
    PickerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy typed(window.filter, &WindowKeyFilter::characterTyped);
    window.field[0]->setText(QStringLiteral("12"));
    // Puts the cursor after the "12" without selecting it, so a digit appends and Backspace
    // removes the last character.
    window.field[0]->end(false);
    window.picker[0]->open();
    QVERIFY(window.picker[0]->isVisible());

    // A hand-built event lets each row choose the exact text, for example "\r" for keypad Enter.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(window.field[0], &press);

    QCOMPARE(window.field[0]->text(), field);
    QVERIFY(!window.picker[0]->isVisible());
    QVERIFY(!window.picker[0]->view()->isVisible());
    QVERIFY(typed.count() >= 1);
  }

  // The filter passes the 7 and emits characterTyped, so picker[1] hides even though the field
  // keeps "255" unchanged.
  void digitIntoAFullFieldStillHidesPickers() {
    PickerWindow window;
    window.show();
    window.field[0]->setText(QStringLiteral("255"));
    window.picker[1]->open();
    QTest::keyClick(window.field[0], Qt::Key_7);
    QCOMPARE(window.field[0]->text(), QStringLiteral("255"));
    QVERIFY(!window.picker[1]->isVisible());
  }

  // Left and Home carry empty text and Delete carries "\x7f", so Classify gives NoCharacter,
  // nothing is emitted and the picker stays open; key -1 marks the Delete row, which needs the
  // cursor at 0 first.
  void keysThatTypeNothingWork_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("cursor");
    // After setText the cursor is at 3; Left moves it to 2.
    QTest::newRow("Left") << int(Qt::Key_Left) << "123" << 2;
    QTest::newRow("Home") << int(Qt::Key_Home) << "123" << 0;
    QTest::newRow("Delete at start") << -1 << "23" << 0;
  }
  void keysThatTypeNothingWork() {
    QFETCH(int, key);
    QFETCH(QString, field);
    QFETCH(int, cursor);
    PickerWindow window;
    window.show();
    window.field[0]->setText(QStringLiteral("123"));
    window.picker[0]->setDropListOnOpen(false);
    window.picker[0]->open();
    if (key < 0) {
      window.field[0]->setCursorPosition(0);
      QTest::keyClick(window.field[0], Qt::Key_Delete);
    } else {
      QTest::keyClick(window.field[0], Qt::Key(key));
    }
    QCOMPARE(window.field[0]->text(), field);
    QCOMPARE(window.field[0]->cursorPosition(), cursor);
    QVERIFY(window.picker[0]->isVisible());  // typing nothing leaves the picker open
  }

  // Left moves the cursor from 2 to 1, so the 9 goes between the digits: "192".
  void leftThenDigitInsertsBeforeTheLast() {
    PickerWindow window;
    window.show();
    window.field[0]->setText(QStringLiteral("12"));
    QTest::keyClick(window.field[0], Qt::Key_Left);
    QTest::keyClick(window.field[0], Qt::Key_9);
    QCOMPARE(window.field[0]->text(), QStringLiteral("192"));
  }

  // The Control modifier makes Classify return NoCharacter, so both shortcuts reach their controls
  // unchanged.
  void copyAndPasteShortcutsWork() {
    PickerWindow window;
    window.show();
    window.field[0]->setText(QStringLiteral("42"));
    window.field[0]->selectAll();
    QTest::keyClick(window.field[0], Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("42"));
    window.hp->clear();
    QTest::keyClick(window.hp, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(window.hp->text(), QStringLiteral("42"));
  }

  // Space is printable and not a digit, so it is Discarded; unless TakesChooseKeys holds for the
  // button, the filter swallows the key, so there is no click, but characterTyped still closes the
  // picker.
  void spaceOnAButtonIsDiscarded() {
    PickerWindow window;
    window.show();
    QSignalSpy clicks(window.button[1], &QPushButton::clicked);
    window.picker[0]->setDropListOnOpen(false);
    window.picker[0]->open();
    QTest::keyClick(window.button[1], Qt::Key_Space);
    QCOMPARE(clicks.count(), 0);
    QVERIFY(!window.picker[0]->isVisible());
  }

  // Text of several characters at once, from an input method or a key:
  // a numeric field keeps its digits, any other control gets none of it.
  void severalCharactersReachANumericFieldAsDigits() {
    PickerWindow window;
    window.show();
    window.hp->clear();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("-70,000"));
    QApplication::sendEvent(window.hp, &commit);
    QCOMPARE(window.hp->text(), QStringLiteral("70000"));
    QCOMPARE(window.hp->colour(), varnel::FieldColour::Red);
    window.field[0]->clear();
    // This text has several characters, so the filter's field branch returns false before the
    // space in it could cause a discard.
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("1 000"));
    QApplication::sendEvent(window.field[0], &key);
    QCOMPARE(window.field[0]->text(), QStringLiteral("100"));

    // A plain QLineEdit is no NumericField, so the comma in "1,2" makes the filter swallow the
    // whole commit and the text stays empty.
    auto* other = new QLineEdit(&window);
    other->show();
    QInputMethodEvent toOther;
    toOther.setCommitString(QStringLiteral("1,2"));
    QApplication::sendEvent(other, &toOther);
    QCOMPARE(other->text(), QString());
  }

  // The filter is installed on the application, so it also sees a control created after the
  // window: the letters are discarded and "a1b2" becomes "12".
  void controlsAddedLaterAreFiltered() {
    PickerWindow window;
    window.show();
    auto* late = new QLineEdit(&window);
    late->show();
    QTest::keyClicks(late, QStringLiteral("a1b2"));
    QCOMPARE(late->text(), QStringLiteral("12"));
  }

  // inWindow walks up from this parentless line edit, reaches a window that is neither window_ nor
  // a popup, and returns false, so the letters stay and the picker is not hidden.
  void otherWindowsAreNotFiltered() {
    PickerWindow window;
    window.show();
    QLineEdit other;  // an input box of the same program, say
    other.show();
    window.picker[0]->setDropListOnOpen(false);
    window.picker[0]->open();
    QTest::keyClicks(&other, QStringLiteral("a1"));
    QCOMPARE(other.text(), QStringLiteral("a1"));
    QVERIFY(window.picker[0]->isVisible());
  }

  void enterAndArrowsInTheDroppedListChoose() {
    PickerWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.picker[0]->open();
    QAbstractItemView* list = window.picker[0]->view();
    // QTRY_VERIFY keeps processing events until the dropped list is shown.
    QTRY_VERIFY(list->isVisible());
    // With row 60 current, Down makes 61 current; Return inside the popup is left to the list,
    // which chooses it.
    list->setCurrentIndex(list->model()->index(60, 0));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(window.field[0]->text(), QStringLiteral("61"));
    QVERIFY(!window.picker[0]->isVisible());
  }

  // The rows cover each branch of Classify: key-code cases, the modifier check, non-printable or
  // empty text, and the digit scan.
  void classify_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kind");
    const int none = int(WindowKeyFilter::KeyKind::NoCharacter);
    const int passed = int(WindowKeyFilter::KeyKind::Passed);
    const int discarded = int(WindowKeyFilter::KeyKind::Discarded);
    QTest::newRow("0") << int(Qt::Key_0) << 0 << "0" << passed;
    QTest::newRow("keypad 9") << int(Qt::Key_9) << int(Qt::KeypadModifier) << "9" << passed;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << "\b" << passed;
    QTest::newRow("Z") << int(Qt::Key_Z) << int(Qt::ShiftModifier) << "Z" << discarded;
    QTest::newRow("accented letter") << int(Qt::Key_Eacute) << 0 << "é" << discarded;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << "\t" << none;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << "\x7f" << none;
    QTest::newRow("End") << int(Qt::Key_End) << 0 << "" << none;
    // Both rows stop at the modifier check: "\x16" is never examined as text, and the digit of
    // Ctrl+1 is not Passed.
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier) << "\x16" << none;
    QTest::newRow("Ctrl+1") << int(Qt::Key_1) << int(Qt::ControlModifier) << "1" << none;
  }
  void classify() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, kind);
    // Classify is static, so no window or filter object is needed here.
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QCOMPARE(int(WindowKeyFilter::Classify(event)), kind);
  }
};

QTEST_MAIN(TstWindowKeyFilter)
#include "tst_window_key_filter.moc"
