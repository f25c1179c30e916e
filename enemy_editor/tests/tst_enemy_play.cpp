// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Play in Emulator from Varnel: F5 commits what is typed, then starts the
// emulator on the image and does not wait for it; a command that cannot
// run is told once and nothing is written; the Emulator... setting.
#include "emulator_command.h"
#include "emulator_script.h"
#include "enemy_gallery.h"
#include "enemy_window.h"
#include "numeric_field.h"
#include "scripted_dialogs.h"
#include "synthetic_image.h"
#include "widget_helpers.h"

#include <QAction>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace varnel;
using namespace varnel::testing;

namespace {

constexpr qint64 kGatoStats = 0xC561E;

struct Fixture {
  explicit Fixture(const QString& fileName = QStringLiteral("game.SMC"))
      : image(kSyntheticImageSize, fileName) {
    window = std::make_unique<EnemyWindow>(RomLocation::FromChosenFile(image.path()));
    window->show();
    window->activateWindow();
  }
  template <typename T = QWidget>
  T* find(const QString& name) const {
    return Find<T>(window.get(), name);
  }
  QAction* action(const QString& name) const {
    for (QAction* a : window->actions())
      if (a->objectName() == name) return a;
    return nullptr;
  }

  ScriptedDialogs dialogs;
  SyntheticImage image;
  std::unique_ptr<EnemyWindow> window;
};

// VARNEL_EMULATOR for one test.
struct Emulator {
  explicit Emulator(const QString& line) { qputenv("VARNEL_EMULATOR", line.toUtf8()); }
  ~Emulator() { qunsetenv("VARNEL_EMULATOR"); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;
};

}  // namespace

class TstEnemyPlay : public QObject {
  Q_OBJECT
 private slots:
  // The typed offense is in the file the emulator copies; the image's name,
  // a space and a semicolon in it, is one argument; the next click is
  // answered while the emulator still runs.
  void f5CommitsThenStartsWithoutWaiting() {
    EmulatorScript script;
    const Emulator emulator(QStringLiteral("\"%1\" %f").arg(script.path()));
    Fixture f(QStringLiteral("my hack; rm -f x.SMC"));
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    auto* offense = f.find<NumericField>(QStringLiteral("PROP(14)"));
    const std::uint8_t typed = std::uint8_t(f.image.byteAt(kGatoStats + 14) ^ 0x55);
    offense->setFocus();
    offense->selectAll();
    QTest::keyClick(offense, Qt::Key_Backspace);
    QTest::keyClicks(offense, QString::number(typed));
    QTest::keyClick(offense, Qt::Key_F5);

    QTest::mouseClick(f.find<EnemyPicture>(QStringLiteral("Image1(5)")), Qt::LeftButton);
    QCOMPARE(f.find<QLineEdit>(QStringLiteral("CharName"))->text(), QStringLiteral("Blue Shield"));
    QVERIFY(!script.ended());

    QTRY_VERIFY_WITH_TIMEOUT(script.ran(), 4000);
    QCOMPARE(script.starts(), 1);
    QCOMPARE(script.arguments(), QStringList{f.image.path()});
    QCOMPARE(f.image.changedOffsets(), QList<qint64>{kGatoStats + 14});
    QCOMPARE(script.copy(), f.image.contents());
    QVERIFY(f.dialogs.shown.isEmpty());
  }

  // One message with the reason; the typed value stays typed, the file as
  // it was, nothing started.
  void aCommandThatCannotRunIsToldOnce_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no such file") << "/nonexistent/emulator %f"
                                  << "there is no such file";
    QTest::newRow("not on PATH") << "no-such-emulator-anywhere --fast"
                                 << "on PATH";
    QTest::newRow("no program") << "\"\" %f"
                                << "names no program";
  }
  void aCommandThatCannotRunIsToldOnce() {
    QFETCH(QString, line);
    QFETCH(QString, reason);
    const Emulator emulator(line);
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    auto* offense = f.find<NumericField>(QStringLiteral("PROP(14)"));
    offense->setFocus();
    offense->selectAll();
    QTest::keyClick(offense, Qt::Key_Backspace);
    QTest::keyClicks(offense, QStringLiteral("3"));
    QTest::keyClick(offense, Qt::Key_F5);
    QCOMPARE(f.dialogs.shown.size(), 1);
    QCOMPARE(f.dialogs.shown[0].kind, QStringLiteral("message"));
    QCOMPARE(f.dialogs.shown[0].title, QStringLiteral("Varnel"));
    QVERIFY2(f.dialogs.shown[0].text.contains(reason), qPrintable(f.dialogs.shown[0].text));
    QCOMPARE(f.image.contents(), f.image.original());
    QCOMPARE(offense->text(), QStringLiteral("3"));
  }

  // Both in the window's context menu; F5 anywhere in the window.
  void theActionsAreTheWindows() {
    Fixture f;
    QAction* play = f.action(QStringLiteral("playInEmulator"));
    QVERIFY(play);
    QCOMPARE(play->text().remove(QLatin1Char('&')), QStringLiteral("Play in Emulator"));
    QCOMPARE(play->shortcut(), QKeySequence(Qt::Key_F5));
    QCOMPARE(play->shortcutContext(), Qt::WindowShortcut);
    QVERIFY(f.action(QStringLiteral("emulatorSetting")));
    QCOMPARE(f.window->contextMenuPolicy(), Qt::ActionsContextMenu);
  }

  // The input box shows the command kept; an empty answer clears it.
  void theSettingIsAskedAndKept() {
    QTemporaryDir config;
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    Fixture f;
    f.dialogs.inputAnswers = {QStringLiteral("mednafen -fs 1 %f"), QStringLiteral("")};
    f.action(QStringLiteral("emulatorSetting"))->trigger();
    QCOMPARE(EmulatorSetting().commandLine(), QStringLiteral("mednafen -fs 1 %f"));
    f.action(QStringLiteral("emulatorSetting"))->trigger();
    QCOMPARE(f.dialogs.shown.size(), 2);
    QCOMPARE(f.dialogs.shown[0].extra, QString());
    QVERIFY(f.dialogs.shown[0].text.contains(QLatin1String("%f")));
    QCOMPARE(f.dialogs.shown[1].extra, QStringLiteral("mednafen -fs 1 %f"));
    QCOMPARE(EmulatorSetting().commandLine(), QString());
    qputenv("XDG_CONFIG_HOME", oldConfig);
  }
};

QTEST_MAIN(TstEnemyPlay)
#include "tst_enemy_play.moc"
