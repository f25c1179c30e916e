// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Help in a window: F1 and the guide as installed, About, the URL seam.
#include "program_start.h"
#include "url_opener.h"
#include "user_guide.h"
#include "window_help.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <QtWidgets>

using namespace varnel;

namespace {

// One message passed to the window's tell callback instead of being shown in a dialog.
struct Told {
  QString title;
  QString text;
};

// A window with help whose messages and opened addresses are recorded.
struct HelpWindow {
  // The image path is asked for through a function, so a test can change it after the window is
  // built and the About text still reads the current one.
  explicit HelpWindow(std::function<QString()> image = [] { return QStringLiteral("/roms/game.smc"); }) {
    auto* field = new QLineEdit(&window);
    field->setAccessibleName(QStringLiteral("A field"));
    help = new WindowHelp(&window, {.program = QStringLiteral("Varnel"),
                                    .imagePath = std::move(image),
                                    .tell = [this](const QString& title, const QString& text) {
                                      told.append({title, text});
                                    }});
    // The recording opener returns openerAnswers as it stands at each call, so a test can pretend
    // that the desktop refused the address.
    previous = InstallUrlOpener([this](const QUrl& url) {
      opened.append(url);
      return openerAnswers;
    });
  }
  // Puts back the opener that was there before; the one installed here captures `this` and must
  // not be called once the window is gone.
  ~HelpWindow() { InstallUrlOpener(previous); }

  QWidget window;
  WindowHelp* help = nullptr;
  QList<Told> told;
  QList<QUrl> opened;
  bool openerAnswers = true;
  UrlOpener previous;
};

}  // namespace

class TstWindowHelp : public QObject {
  Q_OBJECT
 private slots:
  void aboutTextNamesVersionLicenceAndImage_data() {
    QTest::addColumn<QString>("image");
    QTest::addColumn<bool>("opensImages");
    QTest::addColumn<QString>("imageLine");
    QTest::newRow("an image open") << "/roms/my game.smc" << true << "Image: /roms/my game.smc";
    QTest::newRow("none yet") << "" << true << "No image is open.";
    QTest::newRow("a program that opens none") << "" << false << "Varnel_Text opens no image.";
  }
  void aboutTextNamesVersionLicenceAndImage() {
    QFETCH(QString, image);
    QFETCH(bool, opensImages);
    QFETCH(QString, imageLine);
    const QString program = opensImages ? QStringLiteral("Varnel") : QStringLiteral("Varnel_Text");
    // AboutText gives exactly three lines: name and version, then the licence, then the image line
    // chosen from the path and from whether the program opens images.
    const QStringList lines = AboutText(program, image, opensImages).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith(program + QLatin1Char(' ') + SuiteVersion()));
    QVERIFY(lines[1].contains(QLatin1String("GPL-3.0-or-later")));
    QCOMPARE(lines[2], imageLine);
  }

  void guideIsLookedForBesideThePrograms() {
    QTemporaryDir prefix;
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    QVERIFY(QDir().mkpath(bin));
    // The expected path: UserGuidePath turns "<prefix>/bin" into
    // "<prefix>/share/doc/varnel-suite/user-guide.md".
    const QString guide = prefix.filePath(QStringLiteral("share/doc/varnel-suite/user-guide.md"));
    QCOMPARE(UserGuidePath(bin), guide);
    QCOMPARE(FindUserGuide(bin), QString());  // not installed
    QVERIFY(QDir().mkpath(QFileInfo(guide).path()));
    QFile file(guide);
    // An empty file is enough, since FindUserGuide checks only that the path is a readable file.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(FindUserGuide(bin), guide);
  }

  // The build tree holds the guide where an installed suite has it, so the
  // programs built here (this test among them) find it.
  void f1OpensTheGuideAnywhereInTheWindow() {
    HelpWindow w;
    w.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QWidget* field = w.window.findChild<QLineEdit*>();
    field->setFocus();
    // The key goes to a field and not to the window, which shows that the guide action answers
    // from any control that has the focus.
    QTest::keyClick(field, Qt::Key_F1);
    const QString guide = FindUserGuide();
    // On failure the message shows where the guide was looked for.
    QVERIFY2(!guide.isEmpty(), qPrintable(UserGuidePath(QCoreApplication::applicationDirPath())));
    QCOMPARE(w.opened, QList<QUrl>{QUrl::fromLocalFile(guide)});
    QVERIFY(w.told.isEmpty());
  }

  void aGuideTheDesktopCannotShowIsReported() {
    HelpWindow w;
    // The opener refuses, so the one open attempt must be followed by one message that names the
    // guide's path in native separators.
    w.openerAnswers = false;
    w.help->guideAction()->trigger();
    QCOMPARE(w.opened.size(), 1);
    QCOMPARE(w.told.size(), 1);
    QCOMPARE(w.told[0].title, QStringLiteral("Varnel"));
    QVERIFY(w.told[0].text.contains(QDir::toNativeSeparators(FindUserGuide())));
  }

  void aboutIsAnEntryOfTheWindowsContextMenu() {
    HelpWindow w;
    // With this policy the window's actions make up its context menu, so their order is the order
    // of the menu's entries.
    QCOMPARE(w.window.contextMenuPolicy(), Qt::ActionsContextMenu);
    QStringList entries;
    for (const QAction* action : w.window.actions()) entries << action->objectName();
    QCOMPARE(entries, QStringList({"mnuguide", "mnuabout"}));
    QCOMPARE(w.help->guideAction()->shortcut(), QKeySequence(QKeySequence::HelpContents));
    w.help->aboutAction()->trigger();
    QCOMPARE(w.told.size(), 1);
    QCOMPARE(w.told[0].title, QStringLiteral("About Varnel"));
    QCOMPARE(w.told[0].text, AboutText(QStringLiteral("Varnel"), QStringLiteral("/roms/game.smc"), true));
  }

  void theImageNamedIsTheOneOpenNow() {
    QString image = QStringLiteral("/roms/first.smc");
    // The lambda captures `image` by reference, so the path set after construction is the one
    // About reports.
    HelpWindow w([&image] { return image; });
    image = QStringLiteral("/roms/second.sfc");
    w.help->aboutAction()->trigger();
    QVERIFY(w.told.last().text.endsWith(QDir::toNativeSeparators(image)));
  }

  void theSeamRestoresTheDesktopsOpener() {
    QList<QUrl> seen;
    const UrlOpener before = InstallUrlOpener([&seen](const QUrl& url) {
      seen << url;
      return true;
    });
    // No HelpWindow is alive here, so the slot still holds an empty opener, meaning the desktop's
    // own.
    QVERIFY(!before);  // the desktop's own until then
    QVERIFY(OpenUrl(QUrl(QStringLiteral("https://varnel.example.org/"))));
    QCOMPARE(seen.size(), 1);
    // Installing an empty opener returns the recording one, which is not empty, and leaves the
    // desktop's opener in place for later tests.
    QVERIFY(InstallUrlOpener(UrlOpener()));
  }
};

QTEST_MAIN(TstWindowHelp)
#include "tst_window_help.moc"
