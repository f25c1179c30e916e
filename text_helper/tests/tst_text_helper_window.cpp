// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_helper_window.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace varnel;

namespace {

template <typename T>
T* Control(QWidget& window, const char* name) {
  T* control = window.findChild<T*>(QString::fromLatin1(name));
  if (!control) qFatal("no control %s", name);
  return control;
}

}  // namespace

class TstTextHelperWindow : public QObject {
  Q_OBJECT
 private slots:
  void startsAsDesigned() {
    TextHelperWindow window;
    QCOMPARE(window.objectName(), QStringLiteral("Form1"));
    QCOMPARE(window.windowTitle(), QStringLiteral("0(0)"));
    QCOMPARE(window.size(), QSize(521, 176));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!window.windowIcon().isNull());

    auto* real = Control<QTextEdit>(window, "RealText");
    auto* rom = Control<QTextEdit>(window, "RomText");
    auto* bar = Control<QPushButton>(window, "Command1");
    auto* frame = Control<QGroupBox>(window, "Frame1");
    QCOMPARE(real->geometry(), QRect(0, 0, 521, 89));
    QCOMPARE(rom->geometry(), QRect(0, 88, 521, 89));
    QCOMPARE(bar->geometry(), QRect(448, 0, 5, 89));
    QCOMPARE(frame->geometry(), QRect(0, 0, 521, 177));
    QVERIFY(!bar->isEnabled());
    QVERIFY(bar->text().isEmpty());
    QVERIFY(rom->isReadOnly());
    QVERIFY(rom->toPlainText().isEmpty());
    QVERIFY(real->toPlainText().isEmpty());
    QCOMPARE(real->font().pointSizeF(), 15.0);
    QCOMPARE(rom->font().pointSizeF(), 9.75);
    QVERIFY(QFontInfo(real->font()).fixedPitch());
    QCOMPARE(real->palette().color(QPalette::Base), QColor(230, 242, 253));
    QCOMPARE(rom->palette().color(QPalette::Base), QColor(224, 224, 224));

    // Stacking, topmost last: the panel over the bar over both boxes.
    const QObjectList order = window.children();
    QVERIFY(order.indexOf(frame) > order.indexOf(bar));
    QVERIFY(order.indexOf(bar) > order.indexOf(rom));
    QVERIFY(order.indexOf(rom) > order.indexOf(real));

    // Focus starts in the output; Tab goes on to the input, then the bar.
    QCOMPARE(window.focusWidget(), rom);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), rom);
    QStringList chain;
    for (QWidget* w = rom->nextInFocusChain(); w != rom; w = w->nextInFocusChain()) {
      if (w->focusPolicy() & Qt::TabFocus) chain << w->objectName();
    }
    QCOMPARE(chain, QStringList({"RealText", "Command1"}));
  }

  void splashPanelShowsTheHelp() {
    TextHelperWindow window;
    auto* frame = Control<QGroupBox>(window, "Frame1");
    auto* help = Control<QPlainTextEdit>(window, "Text1");
    auto* label = Control<QLabel>(window, "Label1");
    QCOMPARE(frame->title(), QStringLiteral("Varnel_Text . . . (Chrono Trigger Text Helper)"));
    QCOMPARE(QString::fromUtf16(kTextHelperHelp),
             QStringLiteral("Varnel_Text does NOT edit text in the ROM.  It simply \r\n"
                            "translated text that you type in into its compressed form.\r\n\r\n"
                            "It is easy to type the Hex values into your favorite editor, but \r\n"
                            "make sure you download a Chrono Trigger Table file (so you \r\n"
                            "know where to place the text :-)\r\n"));
    QCOMPARE(help->toPlainText(), QString::fromUtf16(kTextHelperHelp).replace("\r\n", "\n"));
    QCOMPARE(help->geometry(), QRect(8, 16, 505, 129));
    QCOMPARE(help->palette().color(QPalette::Base), QColor(255, 255, 192));
    QVERIFY(help->font().bold());
    QCOMPARE(help->font().pointSizeF(), 12.0);
    QCOMPARE(help->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(label->text(), QStringLiteral("CLICK ANYWHERE TO START!!!"));
    QCOMPARE(label->geometry(), QRect(8, 152, 505, 25));
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    QVERIFY(label->font().bold() && label->font().italic());
    QCOMPARE(label->font().pointSizeF(), 9.75);
  }

  void typingEncodesIntoOutputAndCaption() {
    TextHelperWindow window;
    window.show();
    auto* real = Control<QTextEdit>(window, "RealText");
    auto* rom = Control<QTextEdit>(window, "RomText");
    QTest::keyClicks(real, "the");
    QCOMPARE(rom->toPlainText(), QStringLiteral("<21>"));
    QCOMPARE(window.windowTitle(), QStringLiteral("char=3  bytes=1  {33%}"));

    // Deleting everything empties the output and keeps the last caption.
    QTest::keyClick(real, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(real, Qt::Key_Backspace);
    QVERIFY(real->toPlainText().isEmpty());
    QVERIFY(rom->toPlainText().isEmpty());
    QCOMPARE(window.windowTitle(), QStringLiteral("char=3  bytes=1  {33%}"));
  }

  void enterArrivesAsCrLf() {
    TextHelperWindow window;
    auto* real = Control<QTextEdit>(window, "RealText");
    auto* rom = Control<QTextEdit>(window, "RomText");
    QTest::keyClicks(real, "x");
    QTest::keyClick(real, Qt::Key_Return);
    QTest::keyClicks(real, " y");
    QCOMPARE(rom->toPlainText(), QStringLiteral("<D1><06><D2>"));
    QCOMPARE(window.windowTitle(), QStringLiteral("char=5  bytes=3  {60%}"));
  }

  void pastedTextIsEncodedWhole() {
    TextHelperWindow window;
    auto* real = Control<QTextEdit>(window, "RealText");
    auto* rom = Control<QTextEdit>(window, "RomText");
    real->setPlainText(QStringLiteral("Hello, world."));
    QCOMPARE(rom->toPlainText(), QStringLiteral("<A7><84><82><E9><EF><D0><38><C5><BD><E8>"));
    QCOMPARE(window.windowTitle(), QStringLiteral("char=13  bytes=10  {76%}"));
  }

  void splashHides_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left press on the panel") << "Frame1" << Qt::LeftButton;
    QTest::newRow("right press on the panel") << "Frame1" << Qt::RightButton;
    QTest::newRow("press on the help text") << "Text1" << Qt::LeftButton;
    QTest::newRow("middle press on the help text") << "Text1" << Qt::MiddleButton;
  }
  void splashHides() {
    QFETCH(QString, target);
    QFETCH(Qt::MouseButton, button);
    TextHelperWindow window;
    window.show();
    auto* frame = Control<QGroupBox>(window, "Frame1");
    QWidget* widget = target == "Text1" ? Control<QPlainTextEdit>(window, "Text1")->viewport() : frame;
    QTest::mousePress(widget, button, {}, QPoint(20, 40));
    QVERIFY(frame->isHidden());  // at the press, before any release
  }

  void splashHidesOnCompletedClickOnTheLabel() {
    TextHelperWindow window;
    window.show();
    auto* frame = Control<QGroupBox>(window, "Frame1");
    auto* label = Control<QLabel>(window, "Label1");
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!frame->isHidden());
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(12, 10));
    QVERIFY(frame->isHidden());
  }

  void releaseAwayFromTheLabelKeepsTheSplash() {
    TextHelperWindow window;
    window.show();
    auto* frame = Control<QGroupBox>(window, "Frame1");
    auto* label = Control<QLabel>(window, "Label1");
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(10, -60));
    QVERIFY(!frame->isHidden());
  }
};

QTEST_MAIN(TstTextHelperWindow)
#include "tst_text_helper_window.moc"
