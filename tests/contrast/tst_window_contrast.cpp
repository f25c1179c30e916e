// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Every window of the suite under the default palette and a dark one: each
// label's, button's and box's text must stand out from the background it
// is really drawn on by at least the WCAG ratio of 4.5:1. The colours are
// read from the palettes the controls use, as the Fusion style draws them.
#include "about_window.h"
#include "character_records.h"
#include "character_window.h"
#include "enemy_records.h"
#include "enemy_window.h"
#include "rom_chooser.h"
#include "scripted_dialogs.h"
#include "shop_window.h"
#include "synthetic_image.h"
#include "text_helper_window.h"
#include "window_style.h"

#include <QtTest>
#include <QtWidgets>

#include <functional>
#include <memory>

using namespace varnel;
using namespace varnel::testing;

namespace {

// A dark desktop theme: light text on dark surfaces, as KDE's and GNOME's
// dark themes hand it to Qt.
QPalette DarkPalette() {
  QPalette p;
  const QColor surface(53, 53, 53);
  const QColor field(35, 35, 35);
  const QColor disabledText(127, 127, 127);
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::Window, surface);
    p.setColor(group, QPalette::Base, field);
    p.setColor(group, QPalette::AlternateBase, surface);
    p.setColor(group, QPalette::Button, surface);
    p.setColor(group, QPalette::ToolTipBase, field);
    p.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
    const QColor text = group == QPalette::Disabled ? disabledText : QColor(Qt::white);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText,
                            QPalette::HighlightedText, QPalette::BrightText}) {
      p.setColor(group, role, text);
    }
  }
  return p;
}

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

// The windows, each made on a fresh synthetic image where it needs one.
using WindowMaker = std::function<std::unique_ptr<QWidget>(const SyntheticImage&)>;

struct WindowCase {
  const char* name;
  WindowMaker make;
};

std::unique_ptr<QWidget> Chooser(const SyntheticImage& image) {
  return std::make_unique<RomChooser>(EnemyTable.imageEnd, image.folder());
}

std::unique_ptr<QWidget> EnemyEditor(const SyntheticImage& image) {
  auto window = std::make_unique<EnemyWindow>(RomLocation::FromChosenFile(image.path()));
  // The item picker shown, as after a click on ITEM=.
  window->findChild<QPushButton*>(QStringLiteral("Command1(4)"))->click();
  return window;
}

std::unique_ptr<QWidget> CharacterEditor(const SyntheticImage& image) {
  auto window = std::make_unique<CharacterWindow>(RomLocation::FromChosenFile(image.path()));
  window->findChild<QAbstractButton*>(QStringLiteral("Check1"))->click();  // the Item Editor pane too
  return window;
}

std::unique_ptr<QWidget> TextHelper(const SyntheticImage&) { return std::make_unique<TextHelperWindow>(); }

std::unique_ptr<QWidget> ShopEditor(const SyntheticImage& image) {
  auto window = std::make_unique<ShopWindow>();
  window->openPath(image.path());
  return window;
}

std::unique_ptr<QWidget> ShopAbout(const SyntheticImage&) { return std::make_unique<AboutWindow>(); }

const WindowCase kWindows[] = {
    {"chooser CF1", Chooser},    {"Varnel", EnemyEditor}, {"Varnel_Char", CharacterEditor},
    {"Varnel_Text", TextHelper}, {"Quillop", ShopEditor}, {"Quillop About", ShopAbout},
};

}  // namespace

class TstWindowContrast : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { QApplication::setStyle(QStringLiteral("Fusion")); }
  void cleanup() { QApplication::setPalette(QApplication::style()->standardPalette()); }

  void everyWindowReadsUnderEveryPalette_data() {
    QTest::addColumn<int>("window");
    QTest::addColumn<bool>("dark");
    for (int w = 0; w < int(std::size(kWindows)); ++w) {
      for (const bool dark : {false, true}) {
        QTest::newRow(qPrintable(
            QStringLiteral("%1, %2 palette").arg(QLatin1String(kWindows[w].name), dark ? "dark" : "default")))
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
    const std::unique_ptr<QWidget> shown = kWindows[window].make(image);
    shown->show();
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
