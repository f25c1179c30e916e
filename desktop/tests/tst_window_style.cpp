// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The contrast rules every window's colours follow.
#include "window_style.h"

#include <QtTest>

using namespace varnel;

class TstWindowStyle : public QObject {
  Q_OBJECT
 private slots:
  void contrastRatio_data() {
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<double>("ratio");
    // Values from the WCAG 2 formula, checked by hand.
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
    QTest::newRow("same colour") << QColor(248, 237, 214) << QColor(248, 237, 214) << 1.0;
    // These two rows sit either side of WCAG's 4.5:1 for body text: 4.478 falls short, and 4.542
    // for one step darker meets it.
    QTest::newRow("#777 on white, just short") << QColor(0x77, 0x77, 0x77) << QColor(Qt::white) << 4.478;
    QTest::newRow("#767676 on white, just enough") << QColor(0x76, 0x76, 0x76) << QColor(Qt::white) << 4.542;
    // Pure red has a luminance of 0.2126, so (0.2126 + 0.05) / (0 + 0.05) gives 5.252.
    QTest::newRow("black on pure red") << QColor(Qt::black) << QColor(255, 0, 0) << 5.252;
    QTest::newRow("white on Varnel's stats colour") << QColor(Qt::white) << QColor(248, 237, 214) << 1.162;
  }
  void contrastRatio() {
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(double, ratio);
    // The expected ratios are rounded to three decimals, so a 0.005 tolerance is allowed; on
    // failure the message shows the computed value.
    QVERIFY2(qAbs(ContrastRatio(a, b) - ratio) < 0.005, qPrintable(QString::number(ContrastRatio(a, b))));
    // The ratio does not depend on which colour is given first.
    QCOMPARE(ContrastRatio(a, b), ContrastRatio(b, a));
  }

  void luminanceEnds() {
    QCOMPARE(RelativeLuminance(Qt::black), 0.0);
    QCOMPARE(RelativeLuminance(Qt::white), 1.0);
  }

  void readableText_data() {
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    QTest::newRow("light red") << QColor(255, 192, 192) << QColor(Qt::black);
    QTest::newRow("light yellow") << QColor(255, 255, 192) << QColor(Qt::black);
    QTest::newRow("victory blue") << QColor(141, 182, 248) << QColor(Qt::black);
    QTest::newRow("black") << QColor(Qt::black) << QColor(Qt::white);
    QTest::newRow("dark theme window") << QColor(53, 53, 53) << QColor(Qt::white);
  }
  void readableText() {
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    // Light backgrounds get black text and dark ones get white, and whichever is chosen must reach
    // the minimum contrast.
    QCOMPARE(ReadableTextOn(background), text);
    QVERIFY(ContrastRatio(ReadableTextOn(background), background) >= kMinimumTextContrast);
  }

  void paintBackgroundSetsTheTextOverIt_data() {
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("textRole");
    QTest::newRow("Window") << int(QPalette::Window) << int(QPalette::WindowText);
    QTest::newRow("Base") << int(QPalette::Base) << int(QPalette::Text);
    QTest::newRow("Button") << int(QPalette::Button) << int(QPalette::ButtonText);
  }
  void paintBackgroundSetsTheTextOverIt() {
    QFETCH(int, role);
    QFETCH(int, textRole);
    // A dark theme's palette: light text everywhere.
    QPalette palette(Qt::white, QColor(53, 53, 53));
    // The three text roles are set to white so the test can see PaintBackground turn the right one
    // black.
    for (const auto r : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
      palette.setColor(r, Qt::white);
    // A copy of the palette, so the roles that must stay untouched can be compared afterwards.
    const QPalette before = palette;
    const QColor light(248, 237, 214);
    // White on this colour gives only 1.162, so the text role over it has to change to black in
    // every colour group.
    PaintBackground(palette, QPalette::ColorRole(role), light);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      QCOMPARE(palette.color(group, QPalette::ColorRole(role)), light);
      QCOMPARE(palette.color(group, QPalette::ColorRole(textRole)), QColor(Qt::black));
    }
    // Every other role is the theme's still.
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
      if (r == role || r == textRole) continue;
      QCOMPARE(palette.color(QPalette::ColorRole(r)), before.color(QPalette::ColorRole(r)));
    }
  }
};

QTEST_GUILESS_MAIN(TstWindowStyle)
#include "tst_window_style.moc"
