// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the suite as a screen reader and a keyboard user meet it:
// the accessibility tree names every control that takes the focus, fields
// tell their limits, pictures their names; and the focus shows on every
// control that takes it, under the default and a dark palette.
#include "enemy_roster.h"
#include "numeric_field.h"
#include "scripted_dialogs.h"
#include "suite_windows.h"
#include "synthetic_image.h"
#include "token_view.h"
#include "window_style.h"

#include <QtTest>
#include <QtWidgets>

#include <functional>
#include <memory>

using namespace varnel;
using namespace varnel::testing;

namespace {

QString Describe(const QObject* object) {
  QStringList path;
  for (const QObject* o = object; o; o = o->parent()) {
    path.prepend(o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                           : o->objectName());
  }
  return path.join(QStringLiteral(" > "));
}

// Every interface of the tree under `root`, depth first.
void Walk(QAccessibleInterface* iface, QList<QAccessibleInterface*>& all) {
  all.append(iface);
  for (int i = 0; i < iface->childCount(); ++i) {
    if (QAccessibleInterface* child = iface->child(i)) Walk(child, all);
  }
}

QList<QAccessibleInterface*> Tree(QWidget* window) {
  QList<QAccessibleInterface*> all;
  Walk(QAccessible::queryAccessibleInterface(window), all);
  return all;
}

// The controls a user can Tab to now.
QList<QWidget*> TabStops(QWidget* window) {
  QList<QWidget*> stops;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled() && !w->isWindow())
      stops.append(w);
  }
  return stops;
}

// Pixels of `control` that change between it having the focus and not,
// counted where the two colours differ by at least 3:1 (what WCAG asks of a
// focus indicator). `elsewhere` takes the focus away; null: nothing has it.
int FocusPixels(QWidget* control, QWidget* elsewhere) {
  control->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  const QImage focused = control->grab().toImage();
  if (elsewhere) {
    elsewhere->setFocus(Qt::TabFocusReason);
  } else {
    control->clearFocus();
  }
  QApplication::processEvents();
  const QImage unfocused = control->grab().toImage();
  int seen = 0;
  for (int y = 0; y < focused.height(); ++y) {
    for (int x = 0; x < focused.width(); ++x) {
      if (ContrastRatio(focused.pixelColor(x, y), unfocused.pixelColor(x, y)) >= 3.0) ++seen;
    }
  }
  return seen;
}

// Pixels inside `viewport`, off its two-pixel edge where the ring lies,
// that are not its background: its rows, its text.
int InkPixels(QWidget* viewport) {
  const QImage image = viewport->grab().toImage();
  const QColor background = viewport->palette().color(viewport->backgroundRole());
  int ink = 0;
  for (int y = 2; y < image.height() - 2; ++y) {
    for (int x = 2; x < image.width() - 2; ++x) {
      if (image.pixelColor(x, y) != background) ++ink;
    }
  }
  return ink;
}

}  // namespace

class TstWindowAccessibility : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }
  void cleanup() { QApplication::setPalette(QApplication::style()->standardPalette()); }

  void everyWindow_data() {
    QTest::addColumn<int>("window");
    for (int w = 0; w < int(SuiteWindows().size()); ++w) QTest::newRow(SuiteWindows()[w].name) << w;
  }

  // The walk reaches every control Tab reaches, and each of them, and every
  // other control a screen reader may focus, has a name.
  void everyWindow() {
    QFETCH(int, window);
    ScriptedDialogs dialogs;
    SyntheticImage image;
    const std::unique_ptr<QWidget> shown = SuiteWindows()[window].make(image);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
    QStringList problems;
    QSet<QObject*> reached;
    for (QAccessibleInterface* iface : Tree(shown.get())) {
      reached.insert(iface->object());
      const QAccessible::State state = iface->state();
      // Controls; the rows of a list are its data (an item may be blank).
      if (!iface->object() || !iface->object()->isWidgetType()) continue;
      if (!state.focusable || state.invisible || state.disabled) continue;
      if (iface->text(QAccessible::Name).trimmed().isEmpty())
        problems << Describe(iface->object()) + " has no name";
    }
    for (QWidget* stop : TabStops(shown.get())) {
      if (!reached.contains(stop)) problems << Describe(stop) + " is not in the accessibility tree";
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
  }

  // A field says its caption and its limit; a picture the name it shows.
  void fieldsAndPicturesSayWhatTheyAre() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    for (const WindowCase& maker : SuiteWindows()) {
      const std::unique_ptr<QWidget> shown = maker.make(image);
      shown->show();
      for (NumericField* field : shown->findChildren<NumericField*>()) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(field);
        QVERIFY(!iface->text(QAccessible::Name).isEmpty());
        QVERIFY(!iface->text(QAccessible::Name).endsWith(QLatin1Char('=')));
        QVERIFY2(iface->text(QAccessible::Description).contains(QString::number(field->limit())),
                 qPrintable(Describe(field)));
      }
      for (QLabel* label : shown->findChildren<QLabel*>()) {
        if (label->pixmap().isNull() || !label->isVisibleTo(shown.get())) continue;
        QVERIFY2(!QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name).isEmpty(),
                 qPrintable(Describe(label)));
      }
    }
  }

  void pictureNamesAreTheEnemies() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    const std::unique_ptr<QWidget> varnel = SuiteWindows()[1].make(image);
    for (int entry : {0, 3, 8, 193}) {
      auto* picture = varnel->findChild<QWidget*>(QStringLiteral("Image1(%1)").arg(entry));
      QCOMPARE(QAccessible::queryAccessibleInterface(picture)->text(QAccessible::Name),
               QString::fromUtf8(RosterEntry(entry).name));
    }
    auto* zoomer = varnel->findChild<QWidget*>(QStringLiteral("Zoomer"));
    QCOMPARE(QAccessible::queryAccessibleInterface(zoomer)->text(QAccessible::Name), QStringLiteral("Gato"));
  }

  void theTokenViewExposesItsText() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    const std::unique_ptr<QWidget> helper = SuiteWindows()[3].make(image);
    helper->show();
    QTest::keyClicks(helper->findChild<QTextEdit*>(QStringLiteral("RealText")), QStringLiteral("the end"));
    auto* view = helper->findChild<TokenView*>(QStringLiteral("RomText"));
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
    QAccessibleTextInterface* text = iface->textInterface();
    QVERIFY(text);
    const QString tokens = view->toPlainText();
    QVERIFY(!tokens.isEmpty());
    QCOMPARE(text->characterCount(), int(tokens.size()));
    QCOMPARE(text->text(0, text->characterCount()), tokens);
    QCOMPARE(iface->text(QAccessible::Value), tokens);
    QVERIFY(iface->state().readOnly);
    text->setSelection(0, 0, 4);
    QCOMPARE(view->selectedText(), tokens.left(4));
    QCOMPARE(text->selectionCount(), 1);
    QVERIFY(text->characterRect(1).isValid());
    QCOMPARE(text->offsetAtPoint(text->characterRect(2).center()), 2);
  }

  void focusShows_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<bool>("dark");
    for (int w = 0; w < int(SuiteWindows().size()); ++w) {
      for (const bool dark : {false, true}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, %2 palette")
                                     .arg(QLatin1String(SuiteWindows()[w].name), dark ? "dark" : "default")))
            << w << dark;
      }
    }
  }
  void focusShows() {
    QFETCH(int, window);
    QFETCH(bool, dark);
    QApplication::setPalette(dark ? DarkPalette() : QApplication::style()->standardPalette());
    ScriptedDialogs dialogs;
    SyntheticImage image;
    const std::unique_ptr<QWidget> shown = SuiteWindows()[window].make(image);
    shown->show();
    QVERIFY(QTest::qWaitForWindowActive(shown.get()));
    const QList<QWidget*> stops = TabStops(shown.get());
    QVERIFY(!stops.isEmpty());
    QStringList problems;
    for (QWidget* stop : stops) {
      QWidget* elsewhere = stops.size() < 2 ? nullptr : stops.first() == stop ? stops.last() : stops.first();
      // At least a line along half the ring: a faint tint does not count.
      auto* area = qobject_cast<QAbstractScrollArea*>(stop);
      const QWidget* ring = area ? area->viewport() : stop;
      const int needed = ring->width() + ring->height();
      const int pixels = FocusPixels(stop, elsewhere);
      if (pixels < needed)
        problems << QStringLiteral("%1: %2 of %3 pixels").arg(Describe(stop)).arg(pixels).arg(needed);
    }
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
  }

  // The ring is drawn over a list's or a text box's contents, not instead
  // of them: the scroll area paints its viewport from a filter of its own.
  void theRingKeepsWhatItCovers() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    int checked = 0;
    for (const WindowCase& maker : SuiteWindows()) {
      const std::unique_ptr<QWidget> shown = maker.make(image);
      shown->show();
      QVERIFY(QTest::qWaitForWindowActive(shown.get()));
      for (QWidget* stop : TabStops(shown.get())) {
        auto* area = qobject_cast<QAbstractScrollArea*>(stop);
        if (!area) continue;
        stop->clearFocus();
        QApplication::processEvents();
        const int unfocused = InkPixels(area->viewport());
        if (unfocused == 0) continue;  // nothing in it to lose
        stop->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QVERIFY2(InkPixels(area->viewport()) * 2 >= unfocused, qPrintable(Describe(stop)));
        ++checked;
      }
    }
    QVERIFY(checked > 0);  // the chooser's lists at least
  }
};

QTEST_MAIN(TstWindowAccessibility)
#include "tst_window_accessibility.moc"
