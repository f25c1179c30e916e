// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The watch on the open image: a change made outside shows within a second,
// also after a program replaced the file; a file removed or replaced by one
// of another size is reported once.
#include "image_watch.h"
#include "synthetic_image.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

using namespace varnel;
using namespace varnel::testing;

namespace {

// Another program saves the image by writing a new file and renaming it over.
void ReplaceFile(const SyntheticImage& image, const QByteArray& contents) {
  const QString fresh = image.path() + QStringLiteral(".new");
  QFile file(fresh);
  QVERIFY(file.open(QIODevice::WriteOnly));
  QCOMPARE(file.write(contents), contents.size());
  file.close();
  QVERIFY(::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(image.path()).constData()) == 0);
}

}  // namespace

class TstImageWatch : public QObject {
  Q_OBJECT
 private slots:
  void outsideChangesShowAlsoAfterAReplace() {
    SyntheticImage image;
    ImageWatch watch;
    watch.watch(image.file());
    QSignalSpy changed(&watch, &ImageWatch::changed);
    QSignalSpy lost(&watch, &ImageWatch::lostImage);
    image.poke(0xC561E, QByteArray("\x01\x02", 2));
    QVERIFY(changed.wait(1000));
    QByteArray replaced = image.contents();
    replaced[0xC5620] = char(0x33);
    ReplaceFile(image, replaced);
    QTRY_VERIFY_WITH_TIMEOUT(changed.size() >= 2, 1000);
    const qsizetype seen = changed.size();
    image.poke(0xC5621, QByteArray("\x44", 1));  // the renewed watch sees this one
    QTRY_VERIFY_WITH_TIMEOUT(changed.size() > seen, 1000);
    QCOMPARE(lost.size(), 0);
    QVERIFY(!watch.lost());
  }

  void aFileGoneOrResizedIsReportedOnce_data() {
    QTest::addColumn<bool>("removed");
    QTest::newRow("removed") << true;
    QTest::newRow("replaced by another size") << false;
  }
  void aFileGoneOrResizedIsReportedOnce() {
    QFETCH(bool, removed);
    SyntheticImage image;
    ImageWatch watch;
    watch.watch(image.file());
    QSignalSpy lost(&watch, &ImageWatch::lostImage);
    if (removed) {
      QVERIFY(QFile::remove(image.path()));
    } else {
      ReplaceFile(image, image.contents().left(kHeaderlessImageSize));
    }
    QVERIFY(lost.wait(1000));
    QVERIFY(lost[0][0].toString().contains(image.path()));
    QVERIFY(watch.lost());
    if (!removed) image.poke(0x100, QByteArray("\x01", 1));
    QTest::qWait(400);
    QCOMPARE(lost.size(), 1);
  }

  // A name holding a line end is named on one line: it cannot forge one.
  void aReportNamesTheImageOnOneLine() {
    SyntheticImage image;
    const QString odd = image.folder() + QStringLiteral("/two\nlines.smc");
    QVERIFY(QFile::copy(image.path(), odd));
    ImageWatch watch;
    watch.watch(ImageFile::At(odd));
    QSignalSpy lost(&watch, &ImageWatch::lostImage);
    QVERIFY(QFile::remove(odd));
    QVERIFY(lost.wait(1000));
    const QString why = lost[0][0].toString();
    QVERIFY(!why.contains(u'\n'));
    QVERIFY(why.contains(QStringLiteral("two\\nlines.smc")));
  }
};

QTEST_GUILESS_MAIN(TstImageWatch)
#include "tst_image_watch.moc"
