// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "drag_and_drop.h"
#include "numeric_field.h"
#include "widget_helpers.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QtTest>
#include <QtWidgets>

using namespace varnel;
using namespace varnel::testing;

namespace {

// The Base colour of the palette's current group, which is the field's background.
QColor Background(const QLineEdit& field) { return field.palette().color(QPalette::Base); }

// The ways text reaches a field from the user, apart from single keystrokes.
enum class Way { Drop, MiddleClick, CtrlV, MenuPaste, KeyText, InputMethod };

// One name per Way. It prefixes the row names of every test that loops over all six ways.
constexpr std::pair<Way, const char*> kWays[] = {{Way::Drop, "drop"},
                                                 {Way::MiddleClick, "middle-click"},
                                                 {Way::CtrlV, "Ctrl+V"},
                                                 {Way::MenuPaste, "menu Paste"},
                                                 {Way::KeyText, "key with text"},
                                                 {Way::InputMethod, "input method"}};

// Where the cursor is drawn: a drop there lands at the cursor position.
QPoint AtCursor(const QLineEdit& field) {
  // The centre of the cursor rectangle the field reports to input methods.
  return field.inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
}

// Brings `text` into `field` at its cursor (or selection) by `way`. The
// middle click goes through the field's entry point: the offscreen platform
// has no selection clipboard for a real one (see middleButtonPastesSelection).
void Deliver(Way way, NumericField& field, const QString& text) {
  switch (way) {
    case Way::Drop: {
      QMimeData data;
      data.setText(text);
      // Dropped at the cursor's spot, so the text lands at the cursor position.
      DragAndDropAt(&field, data, AtCursor(field));
      break;
    }
    case Way::MiddleClick: field.insertDigits(text); break;
    case Way::CtrlV:
      QGuiApplication::clipboard()->setText(text);
      // Ctrl+V pastes the text put on the clipboard just above.
      QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
      break;
    case Way::MenuPaste: {
      QGuiApplication::clipboard()->setText(text);
      const QPoint at = AtCursor(field);
      // Sent synchronously. The menu the field builds stays as its child; findChild picks it up
      // and the unique_ptr deletes it when this case ends.
      QContextMenuEvent request(QContextMenuEvent::Mouse, at, field.mapToGlobal(at));
      QApplication::sendEvent(&field, &request);
      std::unique_ptr<QMenu> menu(field.findChild<QMenu*>());
      if (!menu) break;  // a disabled field shows none
      // "edit-paste" is the object name of Paste in QLineEdit's standard menu. Only a read-only
      // field may lack it; any other field without it fails the test.
      if (auto* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        paste->trigger();
      } else if (!field.isReadOnly()) {
        QFAIL("the field's menu has no Paste");
      }
      break;
    }
    case Way::KeyText: {
      // Key compression and some layouts send several characters at once.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
      QApplication::sendEvent(&field, &press);
      break;
    }
    case Way::InputMethod: {
      // A commit with no preedit and no replacement range inserts at the cursor.
      QInputMethodEvent commit;
      commit.setCommitString(text);
      QApplication::sendEvent(&field, &commit);
      break;
    }
  }
}

}  // namespace

// Registers both types, so addColumn and QFETCH can hold them.
Q_DECLARE_METATYPE(varnel::FieldColour)
Q_DECLARE_METATYPE(Way)

class TstNumericField : public QObject {
  Q_OBJECT
 private slots:
  void colourRule_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("hpBand");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<FieldColour>("colour");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<qulonglong>("value");
    const QColor white(255, 255, 255), red(255, 0, 0), pink(255, 200, 200);
    // The rows fix the rule. Above the limit the field is red. With the HP band, 20000 through
    // 65534 are pink, while 65535 is white. Empty reads 0 and is white, and leading zeros read as
    // the number.
    QTest::newRow("byte 255") << 255 << false << "255" << false << FieldColour::White << white << 255ull;
    QTest::newRow("byte 256") << 255 << false << "256" << false << FieldColour::Red << red << 256ull;
    QTest::newRow("byte 256 typed") << 255 << false << "256" << true << FieldColour::Red << red << 256ull;
    QTest::newRow("byte 999") << 255 << false << "999" << false << FieldColour::Red << red << 999ull;
    QTest::newRow("empty") << 255 << false << "" << false << FieldColour::White << white << 0ull;
    QTest::newRow("007") << 255 << false << "007" << false << FieldColour::White << white << 7ull;
    QTest::newRow("word 65535") << 65535 << false << "65535" << false << FieldColour::White << white
                                << 65535ull;
    QTest::newRow("word 65536") << 65535 << false << "65536" << false << FieldColour::Red << red << 65536ull;
    QTest::newRow("word 20000, no band")
        << 65535 << false << "20000" << false << FieldColour::White << white << 20000ull;
    QTest::newRow("HP 19999") << 65535 << true << "19999" << false << FieldColour::White << white << 19999ull;
    QTest::newRow("HP 20000") << 65535 << true << "20000" << false << FieldColour::Pink << pink << 20000ull;
    QTest::newRow("HP 20000 typed") << 65535 << true << "20000" << true << FieldColour::Pink << pink
                                    << 20000ull;
    QTest::newRow("HP 65534") << 65535 << true << "65534" << false << FieldColour::Pink << pink << 65534ull;
    QTest::newRow("HP 65535") << 65535 << true << "65535" << false << FieldColour::White << white << 65535ull;
    QTest::newRow("HP 65536") << 65535 << true << "65536" << false << FieldColour::Red << red << 65536ull;
    QTest::newRow("HP 99999 typed") << 65535 << true << "99999" << true << FieldColour::Red << red
                                    << 99999ull;
    QTest::newRow("HP empty") << 65535 << true << "" << false << FieldColour::White << white << 0ull;
  }
  void colourRule() {
    QFETCH(int, limit);
    QFETCH(bool, hpBand);
    QFETCH(QString, text);
    QFETCH(bool, typed);
    QFETCH(FieldColour, colour);
    QFETCH(QColor, background);
    QFETCH(qulonglong, value);
    NumericField field(TestFieldSpec(std::uint32_t(limit), hpBand));
    field.setText(QStringLiteral("1"));  // start from another colour state
    // "99999" is above both limits, so every row starts from red. A row expecting white shows the
    // colour was worked out afresh.
    field.setText(QStringLiteral("99999"));
    if (typed) {
      // The typed rows go one character at a time through the keyboard path and must reach the
      // same colour as setText.
      field.clear();
      QTest::keyClicks(&field, text);
    } else {
      field.setText(text);
    }
    QCOMPARE(field.text(), text);
    QCOMPARE(field.colour(), colour);
    QCOMPARE(Background(field), background);
    // value() reports what is typed even above the limit, e.g. 999 in a byte field.
    QCOMPARE(qulonglong(field.value()), value);
  }

  void newFieldIsEmptyAndWhite() {
    NumericField field(TestFieldSpec(255));
    QCOMPARE(field.text(), QString());
    // Three digits for a limit of 255.
    QCOMPARE(field.maxLength(), 3);
    QCOMPARE(field.value(), 0u);
    QCOMPARE(Background(field), QColor(255, 255, 255));
  }

  void clamp_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<FieldColour>("colour");
    // clamp() cuts only values above the limit down to the limit. "007", "255" and the empty text
    // stay as they are.
    QTest::newRow("256 becomes 255") << 255 << "256"
                                     << "255" << FieldColour::White;
    QTest::newRow("007 untouched") << 255 << "007"
                                   << "007" << FieldColour::White;
    QTest::newRow("255 untouched") << 255 << "255"
                                   << "255" << FieldColour::White;
    QTest::newRow("empty untouched") << 255 << ""
                                     << "" << FieldColour::White;
    QTest::newRow("65536 becomes 65535") << 65535 << "65536"
                                         << "65535" << FieldColour::White;
    QTest::newRow("99999 becomes 65535") << 65535 << "99999"
                                         << "65535" << FieldColour::White;
  }
  void clamp() {
    QFETCH(int, limit);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(FieldColour, colour);
    NumericField field(TestFieldSpec(std::uint32_t(limit)));
    field.setText(before);
    field.clamp();
    QCOMPARE(field.text(), after);
    QCOMPARE(field.colour(), colour);
    // After clamping, the background must match the colour BackgroundFor gives.
    QCOMPARE(Background(field), NumericField::BackgroundFor(colour));
  }

  void hpClampLeavesThePinkBand() {
    NumericField field(TestFieldSpec(65535, true));
    // 30000 is under 65535, so clamp() keeps it, and it stays pink inside the band.
    field.setText(QStringLiteral("30000"));
    field.clamp();
    QCOMPARE(field.text(), QStringLiteral("30000"));
    QCOMPARE(field.colour(), FieldColour::Pink);
  }

  void typingStopsAtMaximumLength() {
    NumericField field(TestFieldSpec(255));
    // maxLength 3 stops keys after "123".
    QTest::keyClicks(&field, QStringLiteral("12345"));
    QCOMPARE(field.text(), QStringLiteral("123"));
  }

  void pasteKeepsDigitsOnly_data() {
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("after");
    // Non-digits go first, then the result is cut to the room: "1a2b3c4" becomes "1234" and then
    // "123". After "9", only two places are left, so "12345" adds "12".
    QTest::newRow("mixed into byte field") << 3 << ""
                                           << "1a2b3c4"
                                           << "123";
    QTest::newRow("negative number") << 5 << ""
                                     << "-42"
                                     << "42";
    QTest::newRow("decimal") << 5 << ""
                             << "3.14"
                             << "314";
    QTest::newRow("letters only") << 3 << "7"
                                  << "abc"
                                  << "7";
    QTest::newRow("spaces and newline") << 5 << ""
                                        << " 1 2\n3 "
                                        << "123";
    QTest::newRow("after existing text, up to the length") << 3 << "9"
                                                           << "12345"
                                                           << "912";
  }
  void pasteKeepsDigitsOnly() {
    QFETCH(int, maxLength);
    QFETCH(QString, before);
    QFETCH(QString, clipboard);
    QFETCH(QString, after);
    // maxLength 3 means the byte limit; the other rows use 5 digits, the word limit.
    NumericField field(TestFieldSpec(maxLength == 3 ? 255 : 65535));
    field.setText(before);
    // end(false) puts the cursor after the existing text, so the paste appends.
    field.end(false);
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field.text(), after);
  }

  // Every way in removes the non-digits first and only then cuts to the
  // room left; the cursor lands after the digits that went in.
  void waysInRemoveNonDigitsBeforeCutting_data() {
    QTest::addColumn<Way>("way");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("arriving");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursorAfter");
    QTest::addColumn<FieldColour>("colour");
    // One Case per row, in the order of the columns above.
    struct Case {
      const char* name;
      int limit;
      const char* before;
      int cursor;
      const char* arriving;
      const char* after;
      int cursorAfter;
      FieldColour colour;
    };
    // Cut to the room: "9" plus "1234" fits five places, giving 91234, which is red with the
    // cursor at 5. "a3b4c5" becomes "345", fitting three places after "1": 13452, cursor 4.
    // "3,4,5" has one place left in "12": 312, red, cursor 1. A full field takes nothing.
    const Case cases[] = {
        {"thousands comma, word", 65535, "", 0, "1,234", "1234", 4, FieldColour::White},
        {"minus sign, word", 65535, "", 0, "-70000", "70000", 5, FieldColour::Red},
        {"space, byte", 255, "", 0, "1 000", "100", 3, FieldColour::White},
        {"after a digit, cut to the room", 65535, "9", 1, "1,234", "91234", 5, FieldColour::Red},
        {"in the middle, cut to the room", 65535, "12", 1, "a3b4c5", "13452", 4, FieldColour::White},
        {"at the start of a byte field", 255, "12", 0, "3,4,5", "312", 1, FieldColour::Red},
        {"no digits", 65535, "12", 1, "abc", "12", 1, FieldColour::White},
        {"full field", 255, "255", 3, "7", "255", 3, FieldColour::White},
    };
    // Six ways by eight cases gives 48 rows, named as "way: case".
    for (const auto& [way, wayName] : kWays)
      for (const Case& c : cases)
        QTest::addRow("%s: %s", wayName, c.name)
            << way << c.limit << QString::fromLatin1(c.before) << c.cursor << QString::fromLatin1(c.arriving)
            << QString::fromLatin1(c.after) << c.cursorAfter << c.colour;
  }
  void waysInRemoveNonDigitsBeforeCutting() {
    QFETCH(Way, way);
    QFETCH(int, limit);
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, arriving);
    QFETCH(QString, after);
    QFETCH(int, cursorAfter);
    QFETCH(FieldColour, colour);
    NumericField field(TestFieldSpec(std::uint32_t(limit)));
    // A real size gives the cursor rectangle, and so the drop point, a place inside the field.
    field.resize(160, 24);
    field.setText(before);
    // Set after setText, which leaves the cursor at the end.
    field.setCursorPosition(cursor);
    Deliver(way, field, arriving);
    QCOMPARE(field.text(), after);
    QCOMPARE(field.cursorPosition(), cursorAfter);
    QCOMPARE(field.colour(), colour);
    QCOMPARE(Background(field), NumericField::BackgroundFor(colour));
  }

  // Digits replace the selection; the room counts the selected characters.
  // A drop is left out: it inserts at the drop point and keeps the rest.
  void replacesTheSelection_data() {
    QTest::addColumn<Way>("way");
    QTest::addColumn<QString>("arriving");
    QTest::addColumn<QString>("after");
    for (const auto& [way, wayName] : kWays) {
      if (way == Way::Drop) continue;
      // With "23" of "123" selected, "7-7,7" becomes "777". The room is 3 − 3 + 2 = 2, so "77"
      // replaces the selection, giving "177".
      QTest::addRow("%s: digits", wayName) << way << "7-7,7"
                                           << "177";
      // No digits arrive, so the selection is not deleted and "123" stays.
      QTest::addRow("%s: no digits keep it", wayName) << way << "x-y"
                                                      << "123";
    }
  }
  void replacesTheSelection() {
    QFETCH(Way, way);
    QFETCH(QString, arriving);
    QFETCH(QString, after);
    NumericField field(TestFieldSpec(255));
    field.resize(160, 24);
    field.setText(QStringLiteral("123"));
    // Start 1, length 2: the characters "23".
    field.setSelection(1, 2);
    Deliver(way, field, arriving);
    QCOMPARE(field.text(), after);
  }

  void readOnlyOrDisabledFieldTakesNothing_data() {
    QTest::addColumn<Way>("way");
    QTest::addColumn<bool>("disabled");
    for (const auto& [way, wayName] : kWays) {
      // Every way, once read-only and once disabled: 12 rows.
      QTest::addRow("%s, read-only", wayName) << way << false;
      QTest::addRow("%s, disabled", wayName) << way << true;
    }
  }
  void readOnlyOrDisabledFieldTakesNothing() {
    QFETCH(Way, way);
    QFETCH(bool, disabled);
    NumericField field(TestFieldSpec(65535));
    field.resize(160, 24);
    field.setText(QStringLiteral("12"));
    field.setCursorPosition(1);
    if (disabled) {
      field.setEnabled(false);
    } else {
      field.setReadOnly(true);
    }
    // "-345" would bring digits, so an unchanged "12" shows nothing got in.
    Deliver(way, field, QStringLiteral("-345"));
    QCOMPARE(field.text(), QStringLiteral("12"));
  }

  void dropIsRefusedWhereNothingWouldLand_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("dragged");
    // A drop is refused when nothing would land: no digits, no room ("123" fills a byte field), or
    // data with no text at all.
    QTest::newRow("no digits") << "12"
                               << "n/a";
    QTest::newRow("full field") << "123"
                                << "4";
    QTest::newRow("no text at all") << "12" << QString();
  }
  void dropIsRefusedWhereNothingWouldLand() {
    QFETCH(QString, before);
    QFETCH(QString, dragged);
    NumericField field(TestFieldSpec(255));
    field.resize(160, 24);
    field.setText(before);
    QMimeData data;
    // A null QString marks the row whose data gets no text set.
    if (!dragged.isNull()) data.setText(dragged);
    QVERIFY(!DragAndDrop(&field, data));  // a move from elsewhere keeps its text
    QCOMPARE(field.text(), before);
  }

  void dropIsTakenAsACopy() {
    NumericField field(TestFieldSpec(65535));
    field.resize(160, 24);
    QMimeData data;
    // Even offered as a copy, the drop is taken, stripped to "70000", and kept above the limit as
    // text.
    data.setText(QStringLiteral("-70000"));
    QVERIFY(DragAndDrop(&field, data, Qt::CopyAction));
    QCOMPARE(field.text(), QStringLiteral("70000"));
  }

  // A real middle click, where the platform has a selection clipboard (X11:
  // run this test with QT_QPA_PLATFORM=xcb under a display).
  void middleButtonPastesSelection_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("after");
    QTest::newRow("word, 1,234") << 65535 << "1,234"
                                 << "1234";
    QTest::newRow("word, -70000") << 65535 << "-70000"
                                  << "70000";
    QTest::newRow("byte, 1 000") << 255 << "1 000"
                                 << "100";
  }
  void middleButtonPastesSelection() {
    QFETCH(int, limit);
    QFETCH(QString, selection);
    QFETCH(QString, after);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // On platforms without a selection clipboard, such as offscreen, the test skips. Deliver's
    // MiddleClick covers the entry point there.
    if (!clipboard->supportsSelection())
      QSKIP("this platform has no selection clipboard; the entry point is tested above");
    NumericField field(TestFieldSpec(std::uint32_t(limit)));
    field.resize(160, 24);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    clipboard->setText(selection, QClipboard::Selection);
    // The selection may become readable only after a round trip, so QTRY_COMPARE waits for it.
    QTRY_COMPARE(clipboard->text(QClipboard::Selection), selection);
    // A real middle click at the field's centre.
    QTest::mouseClick(&field, Qt::MiddleButton, {}, field.rect().center());
    QCOMPARE(field.text(), after);
  }

  void ctrlShiftInsertPastesSelection() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection()) QSKIP("this platform has no selection clipboard");
    NumericField field(TestFieldSpec(65535));
    // The ordinary clipboard gets different text, so "70000" proves the selection was pasted.
    clipboard->setText(QStringLiteral("clipboard 1"));
    clipboard->setText(QStringLiteral("-70000"), QClipboard::Selection);
    QTRY_COMPARE(clipboard->text(QClipboard::Selection), QStringLiteral("-70000"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
    // Skips where the keyboard scheme does not map Ctrl+Shift+Insert to QKeySequence::Paste.
    if (!(&press == QKeySequence::Paste)) QSKIP("Ctrl+Shift+Insert pastes nothing with this keyboard scheme");
    QTest::keyClick(&field, Qt::Key_Insert, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(field.text(), QStringLiteral("70000"));
  }

  // The commit replaces text before the cursor, as predictive keyboards do.
  void inputMethodReplacement() {
    NumericField field(TestFieldSpec(255));
    field.setText(QStringLiteral("12"));
    field.setCursorPosition(2);
    QInputMethodEvent commit;
    // Replacement start −1 with length 1 replaces the "2" before the cursor. "9,9" becomes "99",
    // so the text is "1" + "99" = "199" with the cursor at 3.
    commit.setCommitString(QStringLiteral("9,9"), -1, 1);
    QApplication::sendEvent(&field, &commit);
    QCOMPARE(field.text(), QStringLiteral("199"));
    QCOMPARE(field.cursorPosition(), 3);
  }

  void typedDigitsAndBackspaceStillWork() {
    NumericField field(TestFieldSpec(65535));
    QTest::keyClicks(&field, QStringLiteral("12a3"));  // a lone letter is dropped as before
    QCOMPARE(field.text(), QStringLiteral("123"));
    QTest::keyClick(&field, Qt::Key_Backspace);
    QCOMPARE(field.text(), QStringLiteral("12"));
    // Typing at position 1 inserts there: "12" becomes "172", with the cursor after the 7.
    field.setCursorPosition(1);
    QTest::keyClick(&field, Qt::Key_7);
    QCOMPARE(field.text(), QStringLiteral("172"));
    QCOMPARE(field.cursorPosition(), 2);
  }

  void otherWaysInKeepDigitsOnly() {
    NumericField field(TestFieldSpec(65535));
    // The filtering also covers QLineEdit's own insert, setText and paste: "4x2" becomes "42" and
    // "-7 " becomes "7".
    field.insert(QStringLiteral("4x2"));  // QLineEdit's own insert, as other code may call it
    QCOMPARE(field.text(), QStringLiteral("42"));
    field.setText(QStringLiteral("-7 "));
    QCOMPARE(field.text(), QStringLiteral("7"));
    field.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("a1b2"));
    field.paste();  // QLineEdit's own slot
    QCOMPARE(field.text(), QStringLiteral("12"));
  }

  void enterCommitsNothing() {
    QWidget window;
    auto* field = new NumericField(TestFieldSpec(255), &window);
    auto* button = new QPushButton(QStringLiteral("default"), &window);
    QSignalSpy buttonClicks(button, &QPushButton::clicked);
    QSignalSpy returns(field, &QLineEdit::returnPressed);
    field->setText(QStringLiteral("256"));
    // Neither Return nor Enter emits returnPressed or clicks the button. The red "256" stays as
    // typed, with no clamping.
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Enter);
    QCOMPARE(field->text(), QStringLiteral("256"));
    QCOMPARE(field->colour(), FieldColour::Red);
    QCOMPARE(returns.count(), 0);
    QCOMPARE(buttonClicks.count(), 0);
  }

  void disabledFieldStillTakesTextAndColour() {
    NumericField field(TestFieldSpec(255));
    field.setEnabled(false);
    field.setText(QStringLiteral("300"));
    QCOMPARE(field.text(), QStringLiteral("300"));
    // A disabled field still shows red, read from the palette's Disabled group.
    QCOMPARE(field.palette().color(QPalette::Disabled, QPalette::Base), QColor(255, 0, 0));
  }
};

QTEST_MAIN(TstNumericField)
#include "tst_numeric_field.moc"
