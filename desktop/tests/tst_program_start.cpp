// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line as each program reads it. Running the programs
// themselves, with and without a display, is packaging/check_command_line.sh.
#include "program_start.h"

#include <QTextStream>
#include <QtTest>

using namespace varnel;

namespace {

// The program that takes a FILE: rows with takesFile true parse as it, and its help's usage line
// ends in "[FILE]".
const ProgramInfo kEditor{QStringLiteral("Varnel"), QStringLiteral("Edit the enemies."),
                          QStringLiteral("org.example.varnel.Varnel"), true};
// The text helper: rows with takesFile false parse as it, and any plain argument is refused with
// exit code 2 and a reason naming the helper.
const ProgramInfo kHelper{QStringLiteral("Varnel_Text"), QStringLiteral("Turn dialogue into tokens."),
                          QStringLiteral("org.example.varnel.Varnel_Text"), false};

// One parse's result next to everything it wrote, so a test can check both the exit code and which
// stream carried each message.
struct Parsed {
  CommandLine command;
  QString out;
  QString err;
};

// Puts a made-up installed path built from the program's name in front as argv[0], as a real start
// would: for kEditor and {"game.smc"} the list is {"/usr/bin/Varnel", "game.smc"}.
Parsed Parse(const ProgramInfo& program, const QStringList& arguments) {
  Parsed parsed;
  // Both streams write into the strings held in `parsed`, so whatever the parser prints ends up in
  // `out` and `err`.
  QTextStream out(&parsed.out);
  QTextStream err(&parsed.err);
  parsed.command = ParseCommandLine(
      program, QStringList{QStringLiteral("/usr/bin/") + program.name} + arguments, out, err);
  return parsed;
}

}  // namespace

class TstProgramStart : public QObject {
  Q_OBJECT
 private slots:
  // VARNEL_EXPECTED_VERSION has to come from the build's definitions; the test does not compile
  // without it.
  void versionIsTheProjectVersion() { QCOMPARE(SuiteVersion(), QStringLiteral(VARNEL_EXPECTED_VERSION)); }

  // errStart is a prefix rather than the whole message, because the usage text follows the reason;
  // an empty errStart means nothing at all may reach standard error.
  void commandLines_data() {
    QTest::addColumn<bool>("takesFile");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");  // -1: the program goes on
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("errStart");

    QTest::newRow("nothing") << true << QStringList{} << -1 << ""
                             << "";
    QTest::newRow("a file") << true << QStringList{"game.smc"} << -1 << "game.smc"
                            << "";
    QTest::newRow("a file named like an option, after --")
        << true << QStringList{"--", "-x.smc"} << -1 << "-x.smc"
        << "";
    QTest::newRow("a path with spaces")
        << true << QStringList{"/roms/my game.sfc"} << -1 << "/roms/my game.sfc"
        << "";
    QTest::newRow("--help") << true << QStringList{"--help"} << 0 << ""
                            << "";
    // Help wins over a file given before it: the exit code is 0 and no file is reported.
    QTest::newRow("-h with a file") << true << QStringList{"game.smc", "-h"} << 0 << ""
                                    << "";
    QTest::newRow("--version") << true << QStringList{"--version"} << 0 << ""
                               << "";
    QTest::newRow("-v") << false << QStringList{"-v"} << 0 << ""
                        << "";
    QTest::newRow("unknown option") << true << QStringList{"--bogus"} << 2 << ""
                                    << "Varnel: Unknown option 'bogus'.";
    // An unknown option beats --help: the program exits 2 with the reason, and no help is printed.
    QTest::newRow("unknown option beside --help") << true << QStringList{"--help", "--bogus"} << 2 << ""
                                                  << "Varnel: Unknown option 'bogus'.";
    // Options that QApplication would take for itself count as unknown here, so only the start of
    // the reason is checked.
    QTest::newRow("Qt's own option") << true << QStringList{"-platform", "offscreen"} << 2 << ""
                                     << "Varnel: Unknown option";
    QTest::newRow("two files") << true << QStringList{"a.smc", "b.smc"} << 2 << ""
                               << "Varnel: Unexpected argument 'b.smc': only one FILE can be opened.";
    QTest::newRow("a file for the text helper")
        << false << QStringList{"a.smc"} << 2 << ""
        << "Varnel_Text: Unexpected argument 'a.smc': Varnel_Text opens no file.";
    QTest::newRow("the text helper, nothing") << false << QStringList{} << -1 << ""
                                              << "";
  }
  // --original names the clean image to compare with, for the editors only.
  void theOriginal() {
    // --original takes the next argument as its value, so "clean.smc" is not counted as a second
    // FILE and "hack.smc" is left as the file.
    const Parsed both = Parse(
        kEditor, {QStringLiteral("--original"), QStringLiteral("clean.smc"), QStringLiteral("hack.smc")});
    // An empty exitCode means the program goes on, which is what a successful parse looks like.
    QVERIFY(!both.command.exitCode);
    QCOMPARE(both.command.file, QStringLiteral("hack.smc"));
    QCOMPARE(both.command.original, QStringLiteral("clean.smc"));
    QCOMPARE(Parse(kEditor, {QStringLiteral("--original=clean.smc")}).command.original,
             QStringLiteral("clean.smc"));
    // --original with no value after it is an error, exit code 2.
    QCOMPARE(Parse(kEditor, {QStringLiteral("--original")}).command.exitCode.value_or(-1), 2);
    // The helper refuses --original as well, because it compares no images.
    QCOMPARE(Parse(kHelper, {QStringLiteral("--original"), QStringLiteral("clean.smc")})
                 .command.exitCode.value_or(-1),
             2);
  }
  void commandLines() {
    QFETCH(bool, takesFile);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, file);
    QFETCH(QString, errStart);
    const ProgramInfo& program = takesFile ? kEditor : kHelper;
    const Parsed parsed = Parse(program, arguments);
    // value_or(-1) turns "goes on" into the -1 that the table uses.
    QCOMPARE(parsed.command.exitCode.value_or(-1), exitCode);
    QCOMPARE(parsed.command.file, file);
    if (errStart.isEmpty()) {
      QCOMPARE(parsed.err, QString());
    } else {
      QVERIFY2(parsed.err.startsWith(errStart), qPrintable(parsed.err));
      // The usage follows the reason, on standard error only.
      QVERIFY(
          parsed.err.contains(QStringLiteral("\n\nUsage: ") + program.name + QStringLiteral(" [options]")));
      QCOMPARE(parsed.out, QString());
    }
    // A program that goes on prints nothing on standard output either; rows that exit 0 are
    // checked for their output in helpText and versionLine.
    if (exitCode == -1) QCOMPARE(parsed.out, QString());
  }

  void helpText_data() {
    QTest::addColumn<bool>("takesFile");
    QTest::addColumn<QString>("usage");
    QTest::newRow("editor") << true << "Usage: Varnel [options] [FILE]";
    QTest::newRow("text helper") << false << "Usage: Varnel_Text [options]";
  }
  void helpText() {
    QFETCH(bool, takesFile);
    QFETCH(QString, usage);
    const ProgramInfo& program = takesFile ? kEditor : kHelper;
    const QStringList lines = Parse(program, {QStringLiteral("--help")}).out.split(QLatin1Char('\n'));
    // More than five lines means the usage line, the summary and a list of options are all there,
    // so at(0) and at(1) can be read.
    QVERIFY(lines.size() > 5);
    // The usage names the program, not the test running it.
    QCOMPARE(lines.at(0), usage);
    QCOMPARE(lines.at(1), program.summary);
    const QString all = lines.join(QLatin1Char('\n'));
    QVERIFY(all.contains(QStringLiteral("-h, --help")));
    QVERIFY(all.contains(QStringLiteral("-v, --version")));
    // Qt's --help-all would offer options the programs do not read.
    QVERIFY(!all.contains(QStringLiteral("--help-all")));
    // The trailing space matches only the helper's own FILE entry among the options: the usage
    // line has "FILE]", so for the text helper this gives false.
    QCOMPARE(all.contains(QStringLiteral("FILE ")), takesFile);
  }

  void versionLine() {
    // The version goes to standard output as one line, the program's name, a space and the suite's
    // version, for example "Varnel <version>\n".
    QCOMPARE(Parse(kEditor, {QStringLiteral("--version")}).out,
             QStringLiteral("Varnel %1\n").arg(SuiteVersion()));
    QCOMPARE(Parse(kHelper, {QStringLiteral("-v")}).out,
             QStringLiteral("Varnel_Text %1\n").arg(SuiteVersion()));
  }

  void noDisplayLine() {
    QCOMPARE(NoDisplayLine(QStringLiteral("Varnel")),
             QStringLiteral("Varnel needs a graphical display (X11 or Wayland); none was found."));
  }
};

QTEST_GUILESS_MAIN(TstProgramStart)
#include "tst_program_start.moc"
