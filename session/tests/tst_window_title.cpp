// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Titles name the open image; two of the same name are told apart by the
// folder; the images other running programs have open are found.
#include "window_title.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace varnel;

class TstWindowTitle : public QObject {
  Q_OBJECT
 private slots:
  void theTitleNamesTheImage_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<QString>("title");
    const QString home = QDir::homePath();
    QTest::newRow("no image") << QString() << QStringList{} << "Varnel";
    QTest::newRow("alone") << "/srv/roms/game.smc" << QStringList{} << "Varnel — game.smc";
    QTest::newRow("another name elsewhere")
        << "/srv/roms/game.smc" << QStringList{"/srv/test/game-test.smc"} << "Varnel — game.smc";
    QTest::newRow("the same file in another program")
        << "/srv/roms/game.smc" << QStringList{"/srv/roms/game.smc"} << "Varnel — game.smc";
    QTest::newRow("the same name in another folder")
        << "/srv/roms/game.smc" << QStringList{"/srv/test/game.smc"} << "Varnel — game.smc (/srv/roms)";
    QTest::newRow("under the home folder") << home + "/roms/test/game.smc" << QStringList{home + "/game.smc"}
                                           << "Varnel — game.smc (~/roms/test)";
    QTest::newRow("in the home folder")
        << home + "/game.smc" << QStringList{home + "/roms/game.smc"} << "Varnel — game.smc (~)";
  }
  void theTitleNamesTheImage() {
    QFETCH(QString, path);
    QFETCH(QStringList, others);
    QFETCH(QString, title);
    QCOMPARE(WindowTitle(QStringLiteral("Varnel"), path, others), title);
  }

  // Another process's entry shows while it runs, and goes when it ended;
  // this process's own never shows.
  void otherRunningProgramsImagesAreFound() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("open.conf"));
    OpenImages open(file);
    open.setOwn(QStringLiteral("/srv/roms/game.smc"));
    QVERIFY(open.others().isEmpty());

    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    QVERIFY(sleeper.waitForStarted());
    {
      QSettings settings(file, QSettings::IniFormat);
      settings.setValue(QStringLiteral("open/%1").arg(sleeper.processId()),
                        QStringLiteral("/srv/test/game.smc"));
      settings.setValue(QStringLiteral("open/999999999"), QStringLiteral("/srv/ended/game.smc"));
    }
    QCOMPARE(open.others(), QStringList{QStringLiteral("/srv/test/game.smc")});
    sleeper.kill();
    QVERIFY(sleeper.waitForFinished());
    QVERIFY(open.others().isEmpty());
    open.setOwn({});
    QVERIFY(QSettings(file, QSettings::IniFormat).allKeys().isEmpty());
  }
};

QTEST_GUILESS_MAIN(TstWindowTitle)
#include "tst_window_title.moc"
