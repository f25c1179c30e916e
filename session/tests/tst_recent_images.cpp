// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The recent images: newest first, each once, at most ten, missing files
// hidden, shared by every program through one settings file.
#include "recent_images.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace varnel;

class TstRecentImages : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  QString makeFile(const QString& name) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) qFatal("cannot make a file");
    return path;
  }
  QString settingsFile() const { return dir_.filePath(QStringLiteral("settings/recent.conf")); }

 private slots:
  void newestFirstEachOnceAtMostTen() {
    RecentImages recent(settingsFile());
    QVERIFY(recent.list().isEmpty());
    QStringList made;
    for (int i = 0; i < 12; ++i) made << makeFile(QStringLiteral("game%1.smc").arg(i));
    for (const QString& path : made) recent.add(path);
    recent.add(made[5]);
    // Another program reads the same file.
    const QStringList listed = RecentImages(settingsFile()).list();
    QCOMPARE(listed.size(), 10);
    QCOMPARE(listed[0], made[5]);
    QCOMPARE(listed[1], made[11]);
    QCOMPARE(listed[9], made[2]);  // 0 and 1 went at the 11th and 12th
    QCOMPARE(listed.count(made[5]), 1);

    // The newest opened again leaves the file as it is: a start-up with the
    // same image writes nothing.
    const auto inode = [&] {
      struct stat st {};
      return ::stat(QFile::encodeName(settingsFile()).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t before = inode();
    QVERIFY(before != 0);
    recent.add(made[5]);
    QCOMPARE(inode(), before);
    recent.add(made[4]);
    QVERIFY(inode() != before);  // a new file in place of the old
  }

  // A relative name and a link name the same file once; a file removed is
  // hidden and comes back when it does.
  void oneEntryPerFileMissingOnesHidden() {
    RecentImages recent(settingsFile() + QStringLiteral(".2"));
    const QString a = makeFile(QStringLiteral("a.smc"));
    const QString b = makeFile(QStringLiteral("b.sfc"));
    const QString link = dir_.filePath(QStringLiteral("link.smc"));
    QVERIFY(QFile::link(a, link));
    recent.add(a);
    recent.add(b);
    recent.add(link);
    QCOMPARE(recent.list(), (QStringList{a, b}));
    QVERIFY(QFile::rename(b, b + QStringLiteral(".away")));
    QCOMPARE(recent.list(), QStringList{a});
    QVERIFY(QFile::rename(b + QStringLiteral(".away"), b));
    QCOMPARE(recent.list(), (QStringList{a, b}));
  }

  // Tests never write the user's settings.
  void theDefaultFileIsUnderTheConfigurationFolder() {
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    QVERIFY(!config.isEmpty());
    QCOMPARE(RecentImages::DefaultFile(),
             QString::fromLocal8Bit(config) + QStringLiteral("/varnel/recent-images.conf"));
  }
};

QTEST_GUILESS_MAIN(TstRecentImages)
#include "tst_recent_images.moc"
