// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "widget_dialogs.h"
#include "widget_helpers.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QtTest>

using namespace varnel;
using namespace varnel::testing;

class TstWidgetDialogs : public QObject {
  Q_OBJECT
 private slots:
  // Callers take -1 as their safest answer, so Escape and the close box
  // must end the question without a choice.
  void questionAnswers_data() {
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("expected");
    QTest::newRow("first button") << "Save" << 0;
    QTest::newRow("last button") << "Cancel" << 2;
    QTest::newRow("Escape") << "Escape" << -1;
    QTest::newRow("close box") << "close" << -1;
  }
  void questionAnswers() {
    QFETCH(QString, way);
    QFETCH(int, expected);
    WidgetDialogs dialogs;
    bool reached = false;
    OnNextModal([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      QVERIFY(box);
      reached = true;
      QStringList shown;
      for (QAbstractButton* button : box->buttons()) {
        if (button->isVisible()) shown << button->text();
      }
      shown.sort();
      QCOMPARE(shown, (QStringList{"Cancel", "Discard", "Save"}));
      if (way == QLatin1String("Escape") || way == QLatin1String("close")) {
        if (way == QLatin1String("Escape")) {
          QTest::keyClick(box, Qt::Key_Escape);
        } else {
          box->close();
        }
        if (box->isVisible()) {
          box->buttons().constLast()->click();  // ends the question, so the test can fail
          QFAIL("the question stayed open");
        }
      } else {
        for (QAbstractButton* button : box->buttons()) {
          if (button->isVisible() && button->text() == way) button->click();
        }
      }
    });
    const int chosen =
        dialogs.Question(QStringLiteral("Quillop"), QStringLiteral("Save the changes?"),
                         {QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel")}, 0);
    QVERIFY(reached);
    QCOMPARE(chosen, expected);
  }

  // Enter takes the default button the caller names, whichever it is.
  void enterChoosesTheDefaultButton_data() {
    QTest::addColumn<int>("defaultButton");
    QTest::newRow("Cancel, the last") << 2;
    QTest::newRow("Discard, the middle") << 1;
  }
  void enterChoosesTheDefaultButton() {
    QFETCH(int, defaultButton);
    WidgetDialogs dialogs;
    OnNextModal([&](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Return); });
    QCOMPARE(dialogs.Question(QStringLiteral("Quillop"), QStringLiteral("Save the changes?"),
                              {QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel")},
                              defaultButton),
             defaultButton);
  }

  // Quit returns to its caller; the event loop then ends with the code,
  // so main's flush at exit runs.
  void quitEndsTheEventLoopNotTheProcess() {
    WidgetDialogs dialogs;
    dialogs.Quit(3);
    QCOMPARE(QCoreApplication::exec(), 3);
  }
};

QTEST_MAIN(TstWidgetDialogs)
#include "tst_widget_dialogs.moc"
