// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "etched_group.h"

#include <QImage>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QtTest>

using namespace varnel;

namespace {

// The style option the group paints with, to find its caption as it does.
class Probe final : public EtchedGroup {
 public:
  using EtchedGroup::EtchedGroup;
  QRect part(QStyle::SubControl control) const {
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_GroupBox, &option, control, this);
  }
  QRect caption() const {
    return isCheckable() ? part(QStyle::SC_GroupBoxLabel) | part(QStyle::SC_GroupBoxCheckBox)
                         : part(QStyle::SC_GroupBoxLabel);
  }
};

// A group box as the windows make one: its own background colour.
QImage Rendered(EtchedGroup& group) {
  group.setAutoFillBackground(true);
  QPalette palette = group.palette();
  palette.setColor(QPalette::Window, QColor(248, 237, 214));
  group.setPalette(palette);
  group.resize(153, 120);
  QImage image(group.size(), QImage::Format_RGB32);
  group.render(&image);
  return image;
}

}  // namespace

class TstEtchedGroup : public QObject {
  Q_OBJECT
 private slots:
  // The dark line and the light one beside it on all four sides; the top
  // line runs through the caption's middle and stops short of the caption.
  void aCaptionInterruptsTheTopLine_data() {
    QTest::addColumn<bool>("checkable");
    QTest::newRow("caption") << false;
    QTest::newRow("caption with a check box") << true;
  }
  void aCaptionInterruptsTheTopLine() {
    QFETCH(bool, checkable);
    Probe group(QStringLiteral("ENEMY STATS"), nullptr);
    group.setCheckable(checkable);
    const QImage image = Rendered(group);
    const QRgb dark = group.palette().dark().color().rgb();
    const QRgb light = group.palette().light().color().rgb();
    const QRgb background = group.palette().window().color().rgb();

    const QRect caption = group.caption();
    QVERIFY(!caption.isEmpty());
    const int top = caption.center().y();
    const int w = image.width(), h = image.height();

    QCOMPARE(image.pixel(w - 5, top), dark);  // beyond the caption
    QCOMPARE(image.pixel(w - 5, top + 1), light);
    QCOMPARE(image.pixel(0, h / 2), dark);
    QCOMPARE(image.pixel(1, h / 2), light);
    QCOMPARE(image.pixel(w - 2, h / 2), dark);
    QCOMPARE(image.pixel(w - 1, h / 2), light);
    QCOMPARE(image.pixel(w / 2, h - 2), dark);
    QCOMPARE(image.pixel(w / 2, h - 1), light);
    QCOMPARE(image.pixel(w / 2, h / 2), background);
    // The line stops short of the caption on its right and starts again.
    QCOMPARE(image.pixel(caption.right() + 1, top), background);
    QCOMPARE(image.pixel(caption.right() + 3, top), dark);
    if (checkable) {
      // Nor does it run between the check box and the text; the check box
      // is white inside, so the text alone is not looked at below.
      QCOMPARE(image.pixel(group.part(QStyle::SC_GroupBoxCheckBox).right() + 2, top), background);
      return;
    }
    // Along the caption's middle no pixel is the line's: only the text's
    // and the background.
    int backgroundPixels = 0;
    for (int x = caption.left(); x <= caption.right(); ++x) {
      QVERIFY2(image.pixel(x, top) != light, qPrintable(QString::number(x)));
      if (image.pixel(x, top) == background) ++backgroundPixels;
    }
    QVERIFY(backgroundPixels > 0);
  }

  void withoutCaptionTheTopLineIsTheEdge() {
    EtchedGroup group;
    const QImage image = Rendered(group);
    QCOMPARE(image.pixel(image.width() / 2, 0), group.palette().dark().color().rgb());
    QCOMPARE(image.pixel(image.width() / 2, 1), group.palette().light().color().rgb());
    QCOMPARE(image.pixel(image.width() / 2, 2), group.palette().window().color().rgb());
  }
};

QTEST_MAIN(TstEtchedGroup)
#include "tst_etched_group.moc"
