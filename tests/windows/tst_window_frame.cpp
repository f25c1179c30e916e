// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Every main window of the suite as the desktop frames it: a normal window
// with a minimise button, no maximise button on a layout of one size, and
// on top of other programs only where the user wants that (Varnel_Text).
#include "scripted_dialogs.h"
#include "suite_windows.h"
#include "synthetic_image.h"
#include "text_helper_window.h"

#include <QtTest>
#include <QtWidgets>

#include <memory>

using namespace varnel;
using namespace varnel::testing;

namespace {

WindowMaker MakerOf(const QString& name) {
  for (const WindowCase& window : SuiteWindows()) {
    if (name == QLatin1String(window.name)) return window.make;
  }
  qFatal("no window %s", qPrintable(name));
}

QAction* StayOnTopEntry(const TextHelperWindow& window) {
  auto* entry = window.findChild<QAction*>(QStringLiteral("stayOnTop"));
  if (!entry) qFatal("no stayOnTop action");
  return entry;
}

}  // namespace

class TstWindowFrame : public QObject {
  Q_OBJECT
 private slots:
  void mainWindowsAreNormalWindows_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("onTop");
    // Varnel_Text with no setting stored: on top, as it always was.
    for (const char* name : {"chooser CF1", "Varnel", "Varnel_Char", "Varnel_Text", "Quillop"})
      QTest::newRow(name) << QString::fromLatin1(name)
                          << (QLatin1String(name) == QLatin1String("Varnel_Text"));
  }
  void mainWindowsAreNormalWindows() {
    QFETCH(QString, name);
    QFETCH(bool, onTop);
    ScriptedDialogs dialogs;
    SyntheticImage image;
    const std::unique_ptr<QWidget> window = MakerOf(name)(image);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const Qt::WindowFlags flags = window->windowFlags();
    QCOMPARE(window->windowType(), Qt::Window);
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    // Every layout of the suite is of one size: none can be maximised.
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(flags.testFlag(Qt::WindowStaysOnTopHint), onTop);
    // Ctrl+W and Ctrl+Q are keys of the window itself.
    QStringList keys;
    for (const QAction* action : window->findChildren<QAction*>()) {
      if (action->shortcutContext() != Qt::WidgetShortcut) keys << action->shortcut().toString();
    }
    QVERIFY(keys.contains(QStringLiteral("Ctrl+W")));
    QVERIFY(keys.contains(QStringLiteral("Ctrl+Q")));
  }

  // "Stay on Top" in the boxes' context menus: unchecked, the window leaves
  // the top at once and stays where it was; the choice holds at the next start.
  void textHelperStaysOnTopUntilUnchecked() {
    QTemporaryDir config;
    const QString settings = config.filePath(QStringLiteral("text-helper.conf"));
    {
      TextHelperWindow window(nullptr, settings);
      window.move(40, 60);
      window.show();
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      QAction* entry = StayOnTopEntry(window);
      QVERIFY(entry->isCheckable());
      QVERIFY(entry->isChecked());
      QVERIFY(window.staysOnTop());
      QVERIFY(window.findChild<QWidget*>(QStringLiteral("RomText"))->actions().contains(entry));
      const QPoint at = window.pos();
      entry->trigger();
      QVERIFY(!entry->isChecked());
      QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
      QVERIFY(window.isVisible());
      QCOMPARE(window.pos(), at);
      QCOMPARE(window.windowType(), Qt::Window);
      QVERIFY(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    }
    {
      TextHelperWindow window(nullptr, settings);
      QVERIFY(!window.staysOnTop());
      QAction* entry = StayOnTopEntry(window);
      QVERIFY(!entry->isChecked());
      entry->trigger();
      QVERIFY(window.staysOnTop());
    }
    TextHelperWindow again(nullptr, settings);
    QVERIFY(again.staysOnTop());
    QVERIFY(StayOnTopEntry(again)->isChecked());
  }
};

QTEST_MAIN(TstWindowFrame)
#include "tst_window_frame.moc"
