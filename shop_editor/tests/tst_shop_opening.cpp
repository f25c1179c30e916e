// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Quillop's other ways in: the command line's FILE and a drop on the
// window, each as File > Open with that file.
#include "drag_and_drop.h"
#include "scripted_dialogs.h"
#include "shop_opening.h"
#include "shop_window.h"
#include "synthetic_image.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

using namespace varnel;
using namespace varnel::testing;

namespace {

template <typename T>
T* Control(ShopWindow& form, const QString& name) {
  T* found = form.findChild<T*>(name);
  if (!found) qFatal("no control %s", qPrintable(name));
  return found;
}

// Shop 1 as the image holds it, with the scroll bar on it and enabled.
void CheckShopOne(ShopWindow& form, const SyntheticImage& image) {
  const ShopEntry& shop = *FindShop(1);
  QCOMPARE(form.currentRomPath(), image.path());
  QCOMPARE(form.shownShop(), 1);
  auto* scroll = Control<QScrollBar>(form, QStringLiteral("HScroll1"));
  QVERIFY(scroll->isEnabled());
  QCOMPARE(scroll->value(), 1);
  QCOMPARE(Control<QLabel>(form, QStringLiteral("Label2"))->text(), shop.captionText());
  for (int s = 1; s <= shop.slotCount; ++s) {
    QCOMPARE(Control<QLineEdit>(form, QStringLiteral("Text%1").arg(s))->text(),
             QString::number(image.byteAt(shop.slotOffset(s))));
  }
}

}  // namespace

class TstShopOpening : public QObject {
  Q_OBJECT
 private slots:
  void fileArgumentShowsShopOne() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    ShopWindow form;
    form.show();
    form.openPath(image.path());
    CheckShopOne(form, image);
    QCOMPARE(dialogs.shown.size(), 0);  // no file dialog, no message
    QVERIFY(image.changedOffsets().isEmpty());
  }

  void refusedFileArgumentLeavesTheWindowEmpty() {
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.smc"));
    ShopWindow form;
    form.show();
    form.openPath(missing);
    QCOMPARE(dialogs.count(QStringLiteral("message")), 1);
    QCOMPARE(dialogs.shown.first().title, QStringLiteral("Quillop"));
    QVERIFY(dialogs.shown.first().text.contains(missing));
    QVERIFY(!dialogs.shown.first().text.contains(QStringLiteral("Still open")));
    QVERIFY(form.currentRomPath().isEmpty());
    QVERIFY(!Control<QScrollBar>(form, QStringLiteral("HScroll1"))->isEnabled());
    QVERIFY(!QFile::exists(missing));
  }

  void dropOpensLikeFileOpen_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("on the window") << "Form1";
    // A text box would paste the file's path as text without the filter.
    QTest::newRow("on an item list's text") << "Combo1(0)";
    QTest::newRow("on a number box") << "Text3";
    QTest::newRow("on the location label") << "Label2";
  }
  void dropOpensLikeFileOpen() {
    QFETCH(QString, target);
    ScriptedDialogs dialogs;
    SyntheticImage first;
    SyntheticImage image;
    ShopWindow form;
    form.show();
    form.openPath(first.path());
    Control<QScrollBar>(form, QStringLiteral("HScroll1"))->setValue(12);
    QCOMPARE(form.shownShop(), 12);

    QWidget* widget = target == QLatin1String("Form1") ? &form : Control<QWidget>(form, target);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) widget = combo->lineEdit();
    QVERIFY(DragAndDrop(widget, *FileUrls({image.path()})));
    CheckShopOne(form, image);
    QVERIFY(!Control<QComboBox>(form, QStringLiteral("Combo1(0)"))->currentText().contains(image.path()));
    QCOMPARE(dialogs.shown.size(), 0);
    QVERIFY(image.changedOffsets().isEmpty());
    QVERIFY(first.changedOffsets().isEmpty());
  }

  void droppedRefusedFileKeepsTheOpenImage() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    SyntheticImage tooShort(0x8000, QStringLiteral("short.smc"));
    ShopWindow form;
    form.show();
    form.openPath(image.path());
    QVERIFY(DragAndDrop(&form, *FileUrls({tooShort.path()})));
    QCOMPARE(dialogs.count(QStringLiteral("message")), 1);
    QVERIFY(dialogs.shown.first().text.contains(tooShort.path()));
    QVERIFY(dialogs.shown.first().text.contains(QStringLiteral("Still open: ") + image.path()));
    CheckShopOne(form, image);
    QVERIFY(tooShort.changedOffsets().isEmpty());
  }

  void anotherReleaseCancelledLeavesQuillopAsItWas_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("Open Anyway") << "Open Anyway";
    QTest::newRow("Cancel") << "Cancel";
  }
  void anotherReleaseCancelledLeavesQuillopAsItWas() {
    QFETCH(QString, answer);
    ScriptedDialogs dialogs;
    SyntheticImage image;
    SyntheticImage japanese(kSyntheticImageSize, QStringLiteral("jp.smc"));
    japanese.poke(0x101C0 + 0x19, QByteArray(1, '\0'));  // destination Japan
    japanese.rebase();
    ShopWindow form;
    form.show();
    form.openPath(image.path());
    dialogs.questionAnswers = {answer};
    form.openPath(japanese.path());
    QCOMPARE(dialogs.count(QStringLiteral("question")), 1);
    QVERIFY(dialogs.shown.last().text.contains(QStringLiteral("destination Japan")));
    QCOMPARE(form.currentRomPath(), answer == QLatin1String("Cancel") ? image.path() : japanese.path());
    if (answer == QLatin1String("Cancel")) CheckShopOne(form, image);
    QVERIFY(japanese.changedOffsets().isEmpty());
  }

  void textDraggedOnAListStaysText() {
    ScriptedDialogs dialogs;
    ShopWindow form;
    form.show();
    QLineEdit* edit = Control<QComboBox>(form, QStringLiteral("Combo1(0)"))->lineEdit();
    QMimeData text;
    text.setText(QStringLiteral("Wood"));
    QDragEnterEvent enter(edit->rect().center(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &enter);
    QVERIFY(enter.isAccepted());  // the text box's own drop, untouched
    QVERIFY(form.currentRomPath().isEmpty());
    QCOMPARE(dialogs.shown.size(), 0);
  }

  void gateNamesWhatStaysOpen() {
    ScriptedDialogs dialogs;
    QVERIFY(!AcceptShopImage(QStringLiteral("/nonexistent/x.smc"), StillOpen{}));
    QVERIFY(
        !AcceptShopImage(QStringLiteral("/nonexistent/x.smc"), StillOpen{QStringLiteral("/roms/game.smc")}));
    QCOMPARE(dialogs.count(QStringLiteral("message")), 2);
    QVERIFY(!dialogs.messages().at(0).contains(QStringLiteral("Still open")));
    QVERIFY(dialogs.messages().at(1).endsWith(QStringLiteral("\n\nStill open: /roms/game.smc")));
  }
};

QTEST_MAIN(TstShopOpening)
#include "tst_shop_opening.moc"
