// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "numeric_field.h"
#include "widget_helpers.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QtTest>
#include <QtWidgets>

using namespace varnel;
using namespace varnel::testing;

// Lets FieldColour be a QTest data column.
Q_DECLARE_METATYPE(varnel::FieldColour)

namespace {

// The Base role is the background the field paints behind its text.
QColor Background(const QLineEdit& field) { return field.palette().color(QPalette::Base); }

}  // namespace

class TstNumericField : public QObject {
  Q_OBJECT
 private slots:
  // Values above the limit are red. With the band on, 20000 to 65534 is pink, while the limit
  // 65535 itself is white. Without the band, 20000 is white. Empty text counts as 0, and leading
  // zeros stay in the text while the value is 7.
  void colourRule_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<bool>("hpBand");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<FieldColour>("colour");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<qulonglong>("value");
    const QColor white(255, 255, 255), red(255, 0, 0), pink(255, 200, 200);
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
    // Going through "1" and then "99999" leaves the field red first, so a white or pink result
    // shows that the field was recoloured.
    field.setText(QStringLiteral("1"));  // start from another colour state
    field.setText(QStringLiteral("99999"));
    // Typed rows clear the field and enter the text key by key, which checks the colour after each
    // keystroke as well as after setText.
    if (typed) {
      field.clear();
      QTest::keyClicks(&field, text);
    } else {
      field.setText(text);
    }
    QCOMPARE(field.text(), text);
    QCOMPARE(field.colour(), colour);
    QCOMPARE(Background(field), background);
    QCOMPARE(qulonglong(field.value()), value);
  }

  void newFieldIsEmptyAndWhite() {
    NumericField field(TestFieldSpec(255));
    QCOMPARE(field.text(), QString());
    // A limit of 255 gives a three-digit maximum length.
    QCOMPARE(field.maxLength(), 3);
    QCOMPARE(field.value(), 0u);
    QCOMPARE(Background(field), QColor(255, 255, 255));
  }

  // Only a value above the limit changes: its text becomes the limit's digits and it turns white.
  // Empty and zero-padded texts are kept as they are.
  void clamp_data() {
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<FieldColour>("colour");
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
    QCOMPARE(Background(field), NumericField::BackgroundFor(colour));
  }

  // 30000 is under the limit, so clamp leaves it, and the band colour stays: clamp does not reset
  // a pink field.
  void hpClampLeavesThePinkBand() {
    NumericField field(TestFieldSpec(65535, true));
    field.setText(QStringLiteral("30000"));
    field.clamp();
    QCOMPARE(field.text(), QStringLiteral("30000"));
    QCOMPARE(field.colour(), FieldColour::Pink);
  }

  void typingStopsAtMaximumLength() {
    NumericField field(TestFieldSpec(255));
    // Keys after the third digit are dropped, not put in place of earlier ones.
    QTest::keyClicks(&field, QStringLiteral("12345"));
    QCOMPARE(field.text(), QStringLiteral("123"));
  }

  // The maxLength column picks limit 255 (three digits) or 65535 (five). Pasted text keeps only
  // its digits, then stops at the length.
  void pasteKeepsDigitsOnly_data() {
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("after");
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
    // "9" followed by "12345" has room for two more digits, so it gives "912".
    QTest::newRow("after existing text, up to the length") << 3 << "9"
                                                           << "12345"
                                                           << "912";
  }
  void pasteKeepsDigitsOnly() {
    QFETCH(int, maxLength);
    QFETCH(QString, before);
    QFETCH(QString, clipboard);
    QFETCH(QString, after);
    NumericField field(TestFieldSpec(maxLength == 3 ? 255 : 65535));
    field.setText(before);
    // Moves the cursor to the end so the paste adds after the existing text.
    field.end(false);
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field.text(), after);
  }

  // insert, setText and the plain paste slot are each filtered to digits, not only Ctrl+V.
  void otherWaysInKeepDigitsOnly() {
    NumericField field(TestFieldSpec(65535));
    field.insert(QStringLiteral("4x2"));  // the path of a drop or an input method
    QCOMPARE(field.text(), QStringLiteral("42"));
    field.setText(QStringLiteral("-7 "));
    QCOMPARE(field.text(), QStringLiteral("7"));
    field.clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("a1b2"));
    field.paste();  // the plain slot, as a context menu would call it
    QCOMPARE(field.text(), QStringLiteral("12"));
  }

  // Return and Enter leave 256 unclamped and red, emit no returnPressed, and do not press the
  // window's other button.
  void enterCommitsNothing() {
    QWidget window;
    auto* field = new NumericField(TestFieldSpec(255), &window);
    auto* button = new QPushButton(QStringLiteral("default"), &window);
    QSignalSpy buttonClicks(button, &QPushButton::clicked);
    QSignalSpy returns(field, &QLineEdit::returnPressed);
    field->setText(QStringLiteral("256"));
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClick(field, Qt::Key_Enter);
    QCOMPARE(field->text(), QStringLiteral("256"));
    QCOMPARE(field->colour(), FieldColour::Red);
    QCOMPARE(returns.count(), 0);
    QCOMPARE(buttonClicks.count(), 0);
  }

  // The red background is set for the disabled colour group too, so a disabled field still shows
  // its colour.
  void disabledFieldStillTakesTextAndColour() {
    NumericField field(TestFieldSpec(255));
    field.setEnabled(false);
    field.setText(QStringLiteral("300"));
    QCOMPARE(field.text(), QStringLiteral("300"));
    QCOMPARE(field.palette().color(QPalette::Disabled, QPalette::Base), QColor(255, 0, 0));
  }
};

QTEST_MAIN(TstNumericField)
#include "tst_numeric_field.moc"
