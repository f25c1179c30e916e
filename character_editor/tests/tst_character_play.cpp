// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Play in Emulator from Varnel_Char: F5 commits what is typed, then starts
// the emulator on the image and does not wait for it; a command that cannot
// run is told once and nothing is written.
#include "character_window.h"
#include "emulator_script.h"
#include "image_helpers.h"
#include "numeric_field.h"
#include "scripted_dialogs.h"
#include "synthetic_image.h"
#include "widget_helpers.h"

#include <QAction>
#include <QtTest>

using namespace varnel;
using namespace varnel::testing;

namespace {

struct Fixture {
  Fixture() {
    FittingMp(image);
    window = std::make_unique<CharacterWindow>(RomLocation::FromChosenFile(image.path()));
    window->show();
    window->activateWindow();
  }
  NumericField* prop(int index) const {
    return Find<NumericField>(window.get(), QStringLiteral("PROP(%1)").arg(index));
  }
  void type(int index, const QString& text) const {
    NumericField* field = prop(index);
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
  }
  QAction* action(const QString& name) const {
    for (QAction* a : window->actions())
      if (a->objectName() == name) return a;
    return nullptr;
  }

  ScriptedDialogs dialogs;
  SyntheticImage image;
  std::unique_ptr<CharacterWindow> window;
};

struct Emulator {
  explicit Emulator(const QString& line) { qputenv("VARNEL_EMULATOR", line.toUtf8()); }
  ~Emulator() { qunsetenv("VARNEL_EMULATOR"); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;
};

}  // namespace

class TstCharacterPlay : public QObject {
  Q_OBJECT
 private slots:
  // Chrono's typed HP is in the file the emulator copies; the next portrait
  // click is answered while the emulator still runs.
  void f5CommitsThenStartsWithoutWaiting() {
    EmulatorScript script;
    const Emulator emulator(script.path());
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    f.type(0, QStringLiteral("321"));
    QTest::keyClick(f.prop(0), Qt::Key_F5);

    QTest::mouseClick(Find<QWidget>(f.window.get(), QStringLiteral("Image1(1)")), Qt::LeftButton);
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Marle — game.SMC"));
    QVERIFY(!script.ended());

    QTRY_VERIFY_WITH_TIMEOUT(script.ran(), 4000);
    QCOMPARE(script.starts(), 1);
    QCOMPARE(script.arguments(), QStringList{f.image.path()});
    QCOMPARE(f.image.byteAt(0xC0203) | (f.image.byteAt(0xC0204) << 8), 321);
    QCOMPARE(script.copy(), f.image.contents());
    QVERIFY(f.dialogs.shown.isEmpty());
    QVERIFY(f.action(QStringLiteral("playInEmulator")));
    QVERIFY(f.action(QStringLiteral("emulatorSetting")));
  }

  void anUnknownCommandIsToldOnce() {
    const Emulator emulator(QStringLiteral("/nonexistent/emulator %f"));
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    f.type(0, QStringLiteral("321"));
    QTest::keyClick(f.prop(0), Qt::Key_F5);
    QCOMPARE(f.dialogs.messages().size(), 1);
    QCOMPARE(f.dialogs.shown.size(), 1);
    QVERIFY(f.dialogs.messages()[0].contains(QLatin1String("/nonexistent/emulator")));
    QCOMPARE(f.image.changedOffsets(), QList<qint64>{});
  }
};

QTEST_MAIN(TstCharacterPlay)
#include "tst_character_play.moc"
