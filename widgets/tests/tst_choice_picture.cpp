// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures chosen from the keyboard: one Tab stop per group, arrows between
// the pictures, Enter or Space as a click; through a window's key filter.
#include "choice_picture.h"
#include "window_key_filter.h"

#include <QtTest>
#include <QtWidgets>

using namespace varnel;

namespace {

// Counts choose() calls, so a test can tell a choice apart from a mere move of focus.
class Picture final : public ChoicePicture {
 public:
  using ChoicePicture::ChoicePicture;
  int chosen = 0;

 protected:
  void choose() override { ++chosen; }
};

// Pictures 0..5 in two rows of three, 40 px apart, and picture 6 alone in
// a third row below the middle of the first two columns; a field after them.
struct Gallery {
  Gallery() {
    for (int i = 0; i < 7; ++i) {
      auto* picture = new Picture(&window);
      picture->setObjectName(QString::number(i));
      // Picture i sits in column i % 3 and row i / 3, so picture 4 is at (50, 50). Picture 6 is
      // centred at x = 48, halfway between the centres 28 and 68 of columns 0 and 1.
      picture->setGeometry(i < 6 ? QRect(10 + (i % 3) * 40, 10 + (i / 3) * 40, 36, 36)
                                 : QRect(30, 90, 36, 36));
      pictures.append(picture);
    }
    group = new ChoiceGroup(&window);
    // Picture 4 is made current, the group's single Tab stop.
    group->setMembers({pictures.begin(), pictures.end()}, pictures[4]);
    field = new QLineEdit(&window);
    // At x = 150, the field comes after every picture.
    field->setGeometry(150, 10, 60, 24);
    window.show();
  }
  QString focused() const {
    QWidget* f = QApplication::focusWidget();
    // Gives an empty name both when nothing has focus and when the focus widget is unnamed; hence
    // the pointer check in oneTabStopForTheGroup.
    return f ? f->objectName() : QString();
  }

  QWidget window;
  QList<Picture*> pictures;
  ChoiceGroup* group = nullptr;
  QLineEdit* field = nullptr;
};

}  // namespace

class TstChoicePicture : public QObject {
  Q_OBJECT
 private slots:
  void oneTabStopForTheGroup() {
    Gallery g;
    QVERIFY(QTest::qWaitForWindowActive(&g.window));
    // Only the current picture, 4, carries the TabFocus bit.
    for (Picture* p : g.pictures) QCOMPARE(bool(p->focusPolicy() & Qt::TabFocus), p == g.pictures[4]);
    g.field->setFocus();
    // Backtab from the field skips the other pictures and lands on 4. Tab from there goes straight
    // back to the field.
    QTest::keyClick(g.field, Qt::Key_Backtab);
    QCOMPARE(g.focused(), QStringLiteral("4"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(g.focused(), QString());  // the field has no name
    QCOMPARE(QApplication::focusWidget(), g.field);
  }

  void arrowsMoveBetweenThePictures_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("to");
    QTest::newRow("Right") << 0 << int(Qt::Key_Right) << "1";
    // Reading order wraps: Right at the end of row 0 goes to the first picture of row 1.
    QTest::newRow("Right at a row's end goes on to the next row") << 2 << int(Qt::Key_Right) << "3";
    QTest::newRow("Left at the start stays") << 0 << int(Qt::Key_Left) << "0";
    QTest::newRow("Down in the same column") << 1 << int(Qt::Key_Down) << "4";
    // From column 0 of row 1, the only picture of row 2 is 6.
    QTest::newRow("Down to the nearest of a shorter row") << 3 << int(Qt::Key_Down) << "6";
    // Pictures 3 and 4 are equally far from 6 in x (centres 28 and 68 against 48). The expected
    // one is 3.
    QTest::newRow("Up from the lone picture") << 6 << int(Qt::Key_Up) << "3";
    QTest::newRow("Up at the top stays") << 1 << int(Qt::Key_Up) << "1";
    QTest::newRow("Home") << 5 << int(Qt::Key_Home) << "0";
    QTest::newRow("End") << 0 << int(Qt::Key_End) << "6";
  }
  void arrowsMoveBetweenThePictures() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(QString, to);
    Gallery g;
    QVERIFY(QTest::qWaitForWindowActive(&g.window));
    // Both current and focus are set before the key, so the move starts from that picture.
    g.group->setCurrent(g.pictures[from]);
    g.pictures[from]->setFocus();
    QTest::keyClick(g.pictures[from], Qt::Key(key));
    QCOMPARE(g.focused(), to);
    // The group's current follows the focus.
    QCOMPARE(g.group->current()->objectName(), to);        // Tab comes back there
    for (Picture* p : g.pictures) QCOMPARE(p->chosen, 0);  // moving chooses nothing
  }

  void enterSpaceAndAClickChoose_data() {
    QTest::addColumn<bool>("filtered");
    QTest::newRow("a window of its own") << false;
    QTest::newRow("under a window's key filter") << true;
  }
  // Runs twice, so a window key filter must pass Return, Enter and Space through to the picture.
  // Each adds one choice, three in all.
  void enterSpaceAndAClickChoose() {
    QFETCH(bool, filtered);
    Gallery g;
    // Parented to the window, the filter goes with the Gallery.
    if (filtered) new WindowKeyFilter(&g.window);
    QVERIFY(QTest::qWaitForWindowActive(&g.window));
    g.pictures[4]->setFocus();
    QTest::keyClick(g.pictures[4], Qt::Key_Return);
    QTest::keyClick(g.pictures[4], Qt::Key_Enter);
    QTest::keyClick(g.pictures[4], Qt::Key_Space);
    QCOMPARE(g.pictures[4]->chosen, 3);
    // A click chooses and becomes the Tab stop, leaving the focus where it was.
    g.field->setFocus();
    // A mouse click on picture 2 chooses it once and makes it current, yet the focus stays on the
    // field.
    QTest::mouseClick(g.pictures[2], Qt::LeftButton);
    QCOMPARE(g.pictures[2]->chosen, 1);
    QCOMPARE(g.group->current(), g.pictures[2]);
    QCOMPARE(QApplication::focusWidget(), g.field);
  }

  void aScreenReaderPressesAButtonNamedAfterThePicture() {
    Gallery g;
    g.pictures[1]->setToolTip(QStringLiteral("Gato"));
    // The accessible name comes from the tooltip. Picture 1 is not the group's stop, so it reports
    // itself not focusable.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(g.pictures[1]);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Button);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Gato"));
    QVERIFY(!iface->state().focusable);  // not the group's stop
    QVERIFY(iface->actionInterface());
    // The press action goes through choose(), just as a click does.
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(g.pictures[1]->chosen, 1);
  }

  void leftOutPicturesTakeNoFocus() {
    Gallery g;
    // With a null current, the first member becomes current. Pictures left out of the group lose
    // all focus.
    g.group->setMembers({g.pictures[0], g.pictures[1]}, nullptr);
    QCOMPARE(g.group->current(), g.pictures[0]);
    for (int i = 2; i < 7; ++i) QCOMPARE(g.pictures[i]->focusPolicy(), Qt::NoFocus);
  }
};

QTEST_MAIN(TstChoicePicture)
#include "tst_choice_picture.moc"
