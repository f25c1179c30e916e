// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The table file that tbl writes, read back by a reader of its own: it
// must give the text decode gives for the same bytes.
#include "image_backup.h"
#include "image_journal.h"
#include "synthetic_image.h"
#include "tool_command.h"
#include "tool_run.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace varnel;
using namespace varnel::testing;
using namespace varnel::tool;

namespace {

// A hex editor's reading of a table file: "XX..=text" with backslash
// escapes for a line break and a backslash, "*XX" a line break; keys as
// upper-case hex.
QHash<QString, QString> ReadTable(const QString& file) {
  QHash<QString, QString> table;
  for (const QString& line : file.split(u'\n', Qt::SkipEmptyParts)) {
    if (line.startsWith(u'*')) {
      table.insert(line.mid(1).toUpper(), QStringLiteral("\n"));
      continue;
    }
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) continue;
    QString text;
    for (qsizetype i = equals + 1; i < line.size(); ++i) {
      if (line[i] == u'\\' && i + 1 < line.size()) {
        ++i;
        text += line[i] == u'n' ? QChar(u'\n') : line[i];
      } else {
        text += line[i];
      }
    }
    table.insert(line.left(equals).toUpper(), text);
  }
  return table;
}

// Longest match over the table's keys, byte by byte; a byte no key starts
// with as its token, as decode keeps it.
QString DecodeWithTable(const QHash<QString, QString>& table, const QString& hexPairs) {
  const QString hex = QString(hexPairs).remove(u' ');
  qsizetype longest = 0;
  for (auto it = table.cbegin(); it != table.cend(); ++it) longest = std::max(longest, it.key().size());
  QString text;
  for (qsizetype at = 0; at < hex.size();) {
    qsizetype length = std::min(longest, hex.size() - at);
    while (length > 0 && !table.contains(hex.mid(at, length))) length -= 2;
    if (length == 0) {
      text += u'<' + hex.mid(at, 2) + u'>';
      at += 2;
      continue;
    }
    text += table.value(hex.mid(at, length));
    at += length;
  }
  return text;
}

QString Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

class TestToolTbl : public QObject {
  Q_OBJECT

 private slots:
  void linesAsHexEditorsReadThem_data() {
    QTest::addColumn<QString>("line");
    QTest::newRow("a letter") << "A7=H";
    QTest::newRow("a letter group") << "9F=in the";
    QTest::newRow("a name") << "13=Chrono";
    QTest::newRow("the space") << "EF= ";
    QTest::newRow("a digit of the final walk") << "D9=5";
    QTest::newRow("an opening quote") << "E1=\"";
    QTest::newRow("a line break") << "*05";
    QTest::newRow("a line break and a space") << "06=\\n ";
  }
  void linesAsHexEditorsReadThem() {
    QFETCH(QString, line);
    const Outcome o = Run({QStringLiteral("tbl")});
    QCOMPARE(o.code, int(kSuccess));
    QVERIFY(o.err.isEmpty());
    QVERIFY2(o.outLines().contains(line), qPrintable(o.out));
  }

  void decodingThroughTheTableGivesDecodesText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("letter groups") << "Magus took the Epoch to the end of time.";
    QTest::newRow("quotes and breaks") << "\"Wait,\" she said.\n \"Don't go.\"\nOK...";
    QTest::newRow("capitals and digits") << "ABCDEF GHIJ 0123456789";
  }
  void decodingThroughTheTableGivesDecodesText() {
    QFETCH(QString, text);
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ct.tbl"));
    const Outcome written = Run({QStringLiteral("tbl"), QStringLiteral("-o"), path});
    QCOMPARE(written.code, int(kSuccess));
    QVERIFY(written.out.isEmpty());
    QCOMPARE(Read(path), Run({QStringLiteral("tbl")}).out);

    // A control code with no text too: decode keeps it as its token.
    const Outcome hex = Run({QStringLiteral("encode"), QStringLiteral("--hex")}, text.toUtf8());
    QCOMPARE(hex.code, int(kSuccess));
    const QString bytes = hex.out.trimmed() + QStringLiteral(" 00");
    const Outcome decoded = Run({QStringLiteral("decode"), bytes});
    QCOMPARE(decoded.code, int(kSuccess));
    QCOMPARE(DecodeWithTable(ReadTable(Read(path)), bytes) + u'\n', decoded.out);
  }

  void anExistingFileIsReplaced() {
    const QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ct.tbl"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'x'));
    old.close();
    QCOMPARE(Run({QStringLiteral("tbl"), QStringLiteral("-o"), path}).code, int(kSuccess));
    QCOMPARE(Read(path), Run({QStringLiteral("tbl")}).out);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ct.tbl")});
  }

  void whatIsNoRegularFileIsLeftAlone() {
    const QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("ct.tbl"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, dir.path(), QStringLiteral("/dev/null")}) {
      const Outcome o = Run({QStringLiteral("tbl"), QStringLiteral("-o"), path});
      QCOMPARE(o.code, int(kBadInput));
      QCOMPARE(o.errLines(),
               QStringList{QStringLiteral("varnel-tool tbl: \"%1\" is not a regular file: give -o a file, or "
                                          "no -o for standard output")
                               .arg(path)});
    }
    QVERIFY(!QFileInfo(fifo).isFile());
    QVERIFY(QFileInfo(fifo).exists());
  }

  void anImagesBackupOrJournalIsRefused_data() {
    QTest::addColumn<bool>("journal");
    QTest::addColumn<QString>("what");
    QTest::newRow("backup") << false << "the image's backup";
    QTest::newRow("journal") << true << "the image's journal";
  }
  void anImagesBackupOrJournalIsRefused() {
    QFETCH(bool, journal);
    QFETCH(QString, what);
    SyntheticImage image;
    const QString kept = journal ? JournalPathFor(image.path()) : BackupPathFor(image.path());
    const Outcome o = Run({QStringLiteral("tbl"), QStringLiteral("-o"), kept});
    QCOMPARE(o.code, int(kBadInput));
    QCOMPARE(
        o.errLines(),
        QStringList{QStringLiteral("varnel-tool tbl: \"%1\" is %2; give -o another file").arg(kept, what)});
    QVERIFY(!QFile::exists(kept));
    QCOMPARE(image.changedOffsets(), QList<qint64>());
  }
};

QTEST_GUILESS_MAIN(TestToolTbl)
#include "tst_tool_tbl.moc"
