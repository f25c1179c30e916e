// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// What is installed beside the program says what the program does: the
// manual page and the bash completion name every command, option and
// table the program knows, and no other.
#include "table_sheets.h"
#include "tool_command.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

using namespace varnel::tool;

namespace {

const QString kManual = QStringLiteral(VARNEL_SOURCE_DIR "/packaging/man/varnel-tool.1.in");
const QString kCompletion = QStringLiteral(VARNEL_SOURCE_DIR "/tool/varnel-tool.bash");

QString ReadSource(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The manual's text between `.SH title` and the next section, requests and
// roff escapes taken out, lines joined.
QString Section(const QString& title) {
  const QString manual = ReadSource(kManual);
  const qsizetype start = manual.indexOf(QStringLiteral("\n.SH ") + title + u'\n');
  if (start < 0) return {};
  const qsizetype end = manual.indexOf(QStringLiteral("\n.SH "), start + 1);
  QStringList words;
  for (const QString& line : manual.mid(start, end - start).split(u'\n')) {
    QString text = line;
    text.remove(QRegularExpression(QStringLiteral("^\\.[A-Z]+ ?")));
    text.remove(QRegularExpression(QStringLiteral("\\\\f[BIR]")));
    text.replace(QStringLiteral("\\-"), QStringLiteral("-")).remove(QStringLiteral("\\&")).remove(u'"');
    if (!text.isEmpty()) words << text;
  }
  return words.join(u' ');
}

// What the completion offers after `words`, the last one being completed.
QStringList Completions(const QStringList& words) {
  QStringList quoted;
  for (const QString& word : words) quoted << u'\'' + word + u'\'';
  QProcess bash;
  bash.start(
      QStringLiteral("bash"),
      {QStringLiteral("-c"), QStringLiteral("source '%1'; COMP_WORDS=(%2); COMP_CWORD=%3; _varnel_tool; "
                                            "printf '%s\\n' \"${COMPREPLY[@]}\"")
                                 .arg(kCompletion, quoted.join(u' '))
                                 .arg(words.size() - 1)});
  if (!bash.waitForFinished(30000) || bash.exitCode() != 0) return {QStringLiteral("bash failed")};
  QStringList offered = QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
  offered.sort();
  return offered;
}

QStringList Sorted(QStringList list) {
  list.sort();
  return list;
}

}  // namespace

class TestToolManual : public QObject {
  Q_OBJECT

 private slots:
  void manualNamesEveryCommandAndOption() {
    const QString synopsis = Section(QStringLiteral("SYNOPSIS"));
    const QString commands = Section(QStringLiteral("COMMANDS"));
    QVERIFY(!synopsis.isEmpty() && !commands.isEmpty());
    for (const Command& command : ToolCommands()) {
      QVERIFY2(synopsis.contains(QStringLiteral("varnel-tool ") + command.name + u' '),
               qPrintable(command.name));
      for (const OptionSpec& option : command.options) {
        const QString name = command.name + u' ' + option.name;
        QVERIFY2(synopsis.contains(option.shortName.isEmpty() ? option.name : option.shortName),
                 qPrintable(name));
        QVERIFY2(commands.contains(option.name), qPrintable(name));
      }
    }
  }

  void manualListsEveryTableWithItsColumns() {
    const QString tables = Section(QStringLiteral("TABLES"));
    for (const Sheet& sheet : Sheets()) {
      QStringList columns;
      for (const SheetColumn& column : sheet.columns) columns << column.name;
      const QString entry = sheet.name + u' ' + columns.join(QStringLiteral(", ")) + u'.';
      QVERIFY2(tables.contains(entry), qPrintable(entry));
    }
  }

  void manualRendersWithoutWarnings() {
    if (QStandardPaths::findExecutable(QStringLiteral("groff")).isEmpty()) QSKIP("groff is not installed");
    QProcess groff;
    groff.start(QStringLiteral("groff"), {QStringLiteral("-man"), QStringLiteral("-ww"), QStringLiteral("-z"),
                                          QStringLiteral("-Tutf8"), kManual});
    QVERIFY(groff.waitForFinished(30000));
    QCOMPARE(groff.exitCode(), 0);
    QCOMPARE(groff.readAllStandardError(), QByteArray());
  }

  void completionOffersEveryCommandAndOption() {
    QStringList commands{QStringLiteral("help"), QStringLiteral("--help"), QStringLiteral("--version"),
                         QStringLiteral("-V")};
    QStringList patchCommands;
    for (const Command& command : ToolCommands()) {
      const QStringList name = command.name.split(u' ');  // "patch create": two words
      if (!commands.contains(name[0])) commands << name[0];
      if (name.size() > 1) patchCommands << name[1];
      QStringList options{QStringLiteral("--help")};
      for (const OptionSpec& option : command.options) {
        options << option.name;
        if (!option.shortName.isEmpty()) options << option.shortName;
      }
      QCOMPARE(
          Completions(QStringList{QStringLiteral("varnel-tool")} + name + QStringList{QStringLiteral("-")}),
          Sorted(options));
    }
    QCOMPARE(Completions({QStringLiteral("varnel-tool"), QString()}), Sorted(commands));
    QCOMPARE(Completions({QStringLiteral("varnel-tool"), QStringLiteral("patch"), QString()}),
             Sorted(patchCommands));
  }

  void completionOffersTablesAndFormats() {
    QStringList tables;
    for (const Sheet& sheet : Sheets()) tables << sheet.name;
    const QString tool = QStringLiteral("varnel-tool");
    QCOMPARE(Completions({tool, QStringLiteral("export"), QStringLiteral("game.smc"), QString()}),
             Sorted(tables));
    QCOMPARE(Completions(
                 {tool, QStringLiteral("diff"), QStringLiteral("a.smc"), QStringLiteral("b.smc"), QString()}),
             Sorted(tables));
    QCOMPARE(Completions({tool, QStringLiteral("import"), QStringLiteral("game.smc"),
                          QStringLiteral("--table"), QString()}),
             Sorted(tables));
    QCOMPARE(Completions({tool, QStringLiteral("export"), QStringLiteral("--format"), QString()}),
             (QStringList{"csv", "json"}));
    QCOMPARE(Completions({tool, QStringLiteral("encode"), QString()}), QStringList());
  }

  void completionOffersFiles() {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("game.smc")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString stem = dir.filePath(QStringLiteral("ga"));
    for (const char* command : {"info", "export", "import", "diff", "checksum", "header"}) {
      QCOMPARE(Completions({QStringLiteral("varnel-tool"), command, stem}), QStringList{file.fileName()});
    }
    for (const char* command : {"create", "apply", "show"}) {
      QCOMPARE(Completions({QStringLiteral("varnel-tool"), QStringLiteral("patch"), command, stem}),
               QStringList{file.fileName()});
    }
    QCOMPARE(
        Completions({QStringLiteral("varnel-tool"), QStringLiteral("import"), QStringLiteral("x.smc"), stem}),
        QStringList{file.fileName()});
    // apply takes any number of patches before its image.
    QCOMPARE(Completions({QStringLiteral("varnel-tool"), QStringLiteral("patch"), QStringLiteral("apply"),
                          QStringLiteral("a.bps"), QStringLiteral("b.ips"), stem}),
             QStringList{file.fileName()});
  }
};

QTEST_GUILESS_MAIN(TestToolManual)
#include "tst_tool_manual.moc"
