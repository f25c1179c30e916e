// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Titles name the open image; lists name its folder, the home folder as "~".
#include "window_title.h"

#include <QDir>
#include <QtTest>

using namespace varnel;

// Each `_data` function feeds its rows to the test of the same name, and QTEST_GUILESS_MAIN runs
// every test without showing a window.
class TstWindowTitle : public QObject {
  Q_OBJECT
 private slots:
  void theTitleNamesTheImage_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    // An empty path gives the caption alone; any other path adds " — " and only the file name, so
    // "/srv/roms/game.smc" gives "Varnel — game.smc".
    QTest::newRow("no image") << QString() << "Varnel";
    QTest::newRow("an image") << "/srv/roms/game.smc"
                              << "Varnel — game.smc";
  }
  void theTitleNamesTheImage() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(WindowTitle(QStringLiteral("Varnel"), path), title);
  }

  void theFolderIsShownFromHome_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    // The rows are built from QDir::homePath, so they hold on any machine: a path outside home
    // shows its folder as it is, and home itself collapses to "~".
    const QString home = QDir::homePath();
    QTest::newRow("elsewhere") << "/srv/roms/game.smc"
                               << "/srv/roms";
    QTest::newRow("under the home folder") << home + "/roms/test/game.smc"
                                           << "~/roms/test";
    QTest::newRow("in the home folder") << home + "/game.smc"
                                        << "~";
  }
  void theFolderIsShownFromHome() {
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QCOMPARE(ShownFolder(path), folder);
  }
};

QTEST_GUILESS_MAIN(TstWindowTitle)
#include "tst_window_title.moc"
