// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the suite under the default palette and a dark one: each
// label's, button's and box's text must stand out from the background it
// is really drawn on by at least the WCAG ratio of 4.5:1. The colours are
// read from the palettes the controls use, as the Fusion style draws them.
#include "scripted_dialogs.h"
#include "suite_windows.h"
#include "synthetic_image.h"
#include "window_style.h"

#include <QtTest>
#include <QtWidgets>

#include <functional>
#include <memory>

using namespace varnel;
using namespace varnel::testing;

namespace {

QString Describe(const QWidget* widget) {
  QStringList path;
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    path.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                           : w->objectName());
  }
  // Captions have no names of their own: their text tells them apart.
  if (const auto* label = qobject_cast<const QLabel*>(widget))
    path.last() += QStringLiteral(" '%1'").arg(label->text());
  return path.join(QStringLiteral(" > "));
}

// The colour a widget's area shows: its own fill when it fills its
// background, else what lies behind it. A window always fills.
QColor BackgroundBehind(const QWidget* widget, QPalette::ColorGroup group) {
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (w->autoFillBackground() || w->isWindow()) return w->palette().color(group, w->backgroundRole());
  }
  return {};
}

struct TextPair {
  QPalette::ColorRole text;
  QColor background;
};

// The text colour role and background of each kind of control that shows
// text; nothing for controls without text (scroll bars, pictures).
std::optional<TextPair> PairOf(const QWidget* widget, QPalette::ColorGroup group) {
  const QPalette& p = widget->palette();
  if (widget->objectName() == QLatin1String("originalMark")) {
    // The mark of a value that differs from the original: drawn in its
    // control's text colour, over that control's background.
    const QWidget* control = widget->parentWidget();
    if (qobject_cast<const QLineEdit*>(control))
      return TextPair{QPalette::Text, control->palette().color(group, QPalette::Base)};
    return TextPair{QPalette::WindowText, control->palette().color(group, QPalette::Window)};
  }
  if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractScrollArea*>(widget)) {
    // Text boxes, rich-text boxes, lists: text on the base colour.
    return TextPair{QPalette::Text, p.color(group, QPalette::Base)};
  }
  if (const auto* combo = qobject_cast<const QComboBox*>(widget)) {
    if (combo->isEditable()) return std::nullopt;  // its line edit is checked
    return TextPair{QPalette::ButtonText, p.color(group, QPalette::Button)};
  }
  if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
    const bool drawnFlat = button->isFlat() && !button->autoFillBackground();
    return TextPair{QPalette::ButtonText, drawnFlat ? BackgroundBehind(widget->parentWidget(), group)
                                                    : p.color(group, QPalette::Button)};
  }
  if (const auto* label = qobject_cast<const QLabel*>(widget)) {
    if (label->text().isEmpty()) return std::nullopt;
    return TextPair{QPalette::WindowText, BackgroundBehind(widget, group)};
  }
  if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
    if (box->title().isEmpty()) return std::nullopt;
    return TextPair{QPalette::WindowText, BackgroundBehind(widget, group)};
  }
  if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget)) {
    return TextPair{QPalette::WindowText, BackgroundBehind(widget, group)};
  }
  if (qobject_cast<const QMenuBar*>(widget)) {
    return TextPair{QPalette::ButtonText, BackgroundBehind(widget, group)};
  }
  return std::nullopt;
}

// Every control of `window` (shown or hidden, popups too) whose text
// contrast is below the minimum, described for the failure message.
QStringList ContrastProblems(QWidget* window) {
  QStringList problems;
  QList<QWidget*> widgets = window->findChildren<QWidget*>();
  widgets.prepend(window);
  for (const QWidget* widget : widgets) {
    const bool disabled = !widget->isEnabled();
    const QPalette::ColorGroup group = disabled ? QPalette::Disabled : QPalette::Active;
    const std::optional<TextPair> pair = PairOf(widget, group);
    if (!pair) continue;
    // Disabled text is the theme's dimmed colour by design (WCAG exempts
    // inactive controls), unless the window chose that colour itself.
    if (disabled && !widget->palette().isBrushSet(QPalette::Disabled, pair->text)) continue;
    const QColor text = widget->palette().color(group, pair->text);
    const double ratio = ContrastRatio(text, pair->background);
    if (ratio < kMinimumTextContrast) {
      problems << QStringLiteral("%1: %2 on %3, %4:1")
                      .arg(Describe(widget), text.name(), pair->background.name(),
                           QString::number(ratio, 'f', 2));
    }
  }
  return problems;
}

}  // namespace

class TstWindowContrast : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }
  void cleanup() { QApplication::setPalette(QApplication::style()->standardPalette()); }

  void everyWindowReadsUnderEveryPalette_data() {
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
  void everyWindowReadsUnderEveryPalette() {
    QFETCH(int, window);
    QFETCH(bool, dark);
    // The theme is there before the window, as at a program's start.
    QApplication::setPalette(dark ? DarkPalette() : QApplication::style()->standardPalette());
    ScriptedDialogs dialogs;
    SyntheticImage image;
    const std::unique_ptr<QWidget> shown = SuiteWindows()[window].make(image);
    shown->show();
    if (QLatin1String(SuiteWindows()[window].name).endsWith(QLatin1String("original")))
      QVERIFY(!shown->findChildren<QWidget*>(QStringLiteral("originalMark")).isEmpty());
    const QStringList problems = ContrastProblems(shown.get());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    QCOMPARE(dialogs.shown.size(), 0);
  }

  // The check itself finds the fault it is for: a light group box that
  // sets only its background shows a dark theme's white text on it.
  void aLightBackgroundWithoutItsTextColourFails() {
    QApplication::setPalette(DarkPalette());
    QWidget window;
    auto* group = new QGroupBox(QStringLiteral("ENEMY STATS"), &window);
    group->setAutoFillBackground(true);
    auto* label = new QLabel(QStringLiteral("HP="), group);
    QPalette palette = group->palette();
    palette.setColor(QPalette::Window, QColor(248, 237, 214));
    group->setPalette(palette);
    window.show();
    QCOMPARE(ContrastProblems(&window).size(), 2);  // the title and the label

    PaintBackground(palette, QPalette::Window, QColor(248, 237, 214));
    group->setPalette(palette);
    QCOMPARE(ContrastProblems(&window), QStringList{});
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::black));
  }
};

QTEST_MAIN(TstWindowContrast)
#include "tst_window_contrast.moc"
