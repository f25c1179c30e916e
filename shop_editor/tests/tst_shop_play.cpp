// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Play in Emulator from Quillop's File menu: unsaved slots are asked about
// as at closing (Save, Discard, Cancel), then the emulator starts on the
// image and is not waited for; nothing open or a command that cannot run
// is told once.
#include "emulator_script.h"
#include "scripted_dialogs.h"
#include "shop_item_list.h"
#include "shop_window.h"
#include "synthetic_image.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QScrollBar>
#include <QtTest>

using namespace varnel;
using namespace varnel::testing;

namespace {

// Tests the play-in-emulator command, reached from the File menu or by F5. Each test points the
// VARNEL_EMULATOR environment variable at a command line through an Emulator guard. Most tests
// then open a synthetic image and change slot 1 of shop 1, so the window holds an unsaved choice.
// The single question that follows decides whether the image is written, left as it was, or the
// launch is dropped. The launched script records how often it started, its arguments and a copy of
// the image it saw. A missing image or a program that cannot run must give exactly one message and
// leave the image untouched.
constexpr qint64 kFirstSlot = 0xC2E9D;  // shop 1, slot 1

// dialogs is declared before form, so the scripted answers exist before the window is built and
// are destroyed only after it.
struct Shop {
  // Showing and activating the window lets key clicks such as F5 reach its shortcuts.
  Shop() {
    form.show();
    form.activateWindow();
  }
  template <typename T>
  T* get(const QString& name) {
    // findChild searches all descendants by object name; qFatal stops the whole run here instead
    // of letting a test dereference null.
    T* found = form.findChild<T*>(name);
    if (!found) qFatal("no control %s", qPrintable(name));
    return found;
  }
  void open(const QString& path) {
    // The path queued here answers the open dialog that mnuopen shows.
    dialogs.openAnswers.append(path);
    get<QAction>(QStringLiteral("mnuopen"))->trigger();
    // The one dialog expected is the open dialog itself; any message means the image was refused.
    // Clearing the record makes later counts start from zero.
    if (dialogs.shown.size() != 1) qFatal("the image did not open quietly");
    dialogs.shown.clear();
  }
  // Slots are numbered from 1 here but the lists are named from 0, so slot 1 is "Combo1(0)".
  QComboBox* list(int slot) { return get<QComboBox>(QStringLiteral("Combo1(%1)").arg(slot - 1)); }

  ScriptedDialogs dialogs;
  ShopWindow form;
};

struct Emulator {
  // The variable stays set for the guard's lifetime and is removed on destruction; copying is
  // deleted so one setting is never unset twice.
  explicit Emulator(const QString& line) { qputenv("VARNEL_EMULATOR", line.toUtf8()); }
  ~Emulator() { qunsetenv("VARNEL_EMULATOR"); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;
};

}  // namespace

class TstShopPlay : public QObject {
  Q_OBJECT
 private slots:
  void f5AsksAboutUnsavedSlots_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("Save") << "Save";
    QTest::newRow("Discard") << "Discard";
    QTest::newRow("Cancel") << "Cancel";
  }
  void f5AsksAboutUnsavedSlots() {
    QFETCH(QString, answer);
    EmulatorScript script;
    const Emulator emulator(QStringLiteral("%1 --fullscreen %f").arg(script.path()));
    SyntheticImage image;
    Shop w;
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    w.open(image.path());
    // Adding 1 modulo kShopItemCount always yields an index other than the stored byte, for
    // example byte 5 gives 6, and the last item wraps to 0, so the slot really changes.
    const int chosen = (image.byteAt(kFirstSlot) + 1) % kShopItemCount;
    w.list(1)->setCurrentIndex(chosen);
    w.dialogs.questionAnswers = {answer};
    QTest::keyClick(&w.form, Qt::Key_F5);
    // Since open() cleared the record, the question is the only dialog shown.
    QCOMPARE(w.dialogs.count(QStringLiteral("question")), 1);
    QCOMPARE(w.dialogs.shown.size(), 1);

    if (answer == QLatin1String("Cancel")) {
      QCOMPARE(image.contents(), image.original());
      QCOMPARE(w.list(1)->currentIndex(), chosen);
      QTest::qWait(300);  // a start would have recorded itself by now
      QCOMPARE(script.starts(), 0);
      return;
    }
    // The next change of shop is answered while the emulator runs.
    w.get<QScrollBar>(QStringLiteral("HScroll1"))->setValue(2);
    QCOMPARE(w.form.shownShop(), 2);
    // The script has not ended yet, which shows the window returned without waiting for the
    // emulator.
    QVERIFY(!script.ended());
    QTRY_VERIFY_WITH_TIMEOUT(script.ran(), 4000);
    QCOMPARE(script.starts(), 1);
    QCOMPARE(script.arguments(), (QStringList{QStringLiteral("--fullscreen"), image.path()}));
    // The copy the script took matches the file as it now stands, so any save was finished before
    // the launch.
    QCOMPARE(script.copy(), image.contents());
    if (answer == QLatin1String("Save")) {
      // Save writes only slot 1's byte, and it holds the chosen index.
      QCOMPARE(image.changedOffsets(), QList<qint64>{kFirstSlot});
      QCOMPARE(image.byteAt(kFirstSlot), std::uint8_t(chosen));
    } else {
      QCOMPARE(image.contents(), image.original());
    }
    QCOMPARE(w.dialogs.shown.size(), 1);
  }

  // Discard shows the shop as the emulator plays it.
  void discardShowsTheFilesShop() {
    EmulatorScript script(0);
    const Emulator emulator(script.path());
    SyntheticImage image;
    Shop w;
    w.open(image.path());
    w.list(1)->setCurrentIndex((image.byteAt(kFirstSlot) + 1) % kShopItemCount);
    w.dialogs.questionAnswers = {QStringLiteral("Discard")};
    w.get<QAction>(QStringLiteral("playInEmulator"))->trigger();
    // Discarding puts the list back on the item the file holds for slot 1.
    QCOMPARE(w.list(1)->currentIndex(), int(image.byteAt(kFirstSlot)));
    QVERIFY(!w.form.hasUnsavedChoices());
    QTRY_VERIFY_WITH_TIMEOUT(script.ran(), 4000);
  }

  void nothingOpenOrACommandThatCannotRun_data() {
    QTest::addColumn<bool>("opened");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("reason");
    // One row has no image open; the other names a program that does not exist.
    QTest::newRow("no image") << false << "/bin/true"
                              << "No ROM image is open";
    QTest::newRow("unknown command") << true << "/nonexistent/emulator %f"
                                     << "there is no such file";
  }
  void nothingOpenOrACommandThatCannotRun() {
    QFETCH(bool, opened);
    QFETCH(QString, line);
    QFETCH(QString, reason);
    const Emulator emulator(line);
    SyntheticImage image;
    Shop w;
    if (opened) w.open(image.path());
    // Without an image the slot change is made on the empty window.
    w.list(1)->setCurrentIndex((image.byteAt(kFirstSlot) + 1) % kShopItemCount);
    w.get<QAction>(QStringLiteral("playInEmulator"))->trigger();
    // Even with an unsaved choice, no question comes before the report: the message is the only
    // dialog.
    QCOMPARE(w.dialogs.shown.size(), 1);
    QCOMPARE(w.dialogs.shown[0].kind, QStringLiteral("message"));
    QVERIFY2(w.dialogs.shown[0].text.contains(reason), qPrintable(w.dialogs.shown[0].text));
    // Neither case writes the file.
    QCOMPARE(image.contents(), image.original());
  }

  void theFileMenuHoldsBoth() {
    Shop w;
    auto* file = w.get<QMenu>(QStringLiteral("mnufile"));
    auto* play = w.get<QAction>(QStringLiteral("playInEmulator"));
    QVERIFY(file->actions().contains(play));
    QVERIFY(file->actions().contains(w.get<QAction>(QStringLiteral("emulatorSetting"))));
    // F5 is bound to the action itself, which is why the key click in the first test starts it.
    QCOMPARE(play->shortcut(), QKeySequence(Qt::Key_F5));
  }
};

QTEST_MAIN(TstShopPlay)
#include "tst_shop_play.moc"
