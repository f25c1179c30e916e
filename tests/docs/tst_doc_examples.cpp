// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The README's and the user guide's command-line examples, run as a reader
// would: in order, each document in a scratch folder of its own holding a
// synthetic game.smc, with the built programs first on the PATH. A failure
// names the document and the line of the example.
#include "doc_examples.h"
#include "synthetic_image.h"

#include <QProcess>
#include <QtTest>

#include <map>
#include <memory>

using namespace varnel::testing;

namespace {

// Paths are relative to VARNEL_SOURCE_DIR, and the documents' examples run in this order.
const QStringList kDocuments = {QStringLiteral("README.md"), QStringLiteral("docs/user-guide.md")};

// Matched on the document and the exact command text as it was extracted, with continuation lines
// already joined.
struct KnownFailure {
  QString document;
  QString command;
  QString symptom;  // in the output: any other failure is a new fault
  QString why;
};

// Steps that fail as the documents stand; each passes once its fix lands,
// and then this list must lose it (an expected failure that passes fails).
const QList<KnownFailure> kKnownFailures = {};

// Gives an empty string when the file cannot be opened; runs_data treats an empty document as
// unreadable.
QString ReadDocument(const QString& document) {
  QFile file(QStringLiteral(VARNEL_SOURCE_DIR "/") + document);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Returns a pointer into the global kKnownFailures, or null when the command is not expected to
// fail.
const KnownFailure* FindKnownFailure(const QString& document, const QString& command) {
  for (const KnownFailure& known : kKnownFailures) {
    if (known.document == document && known.command == command) return &known;
  }
  return nullptr;
}

struct Finished {
  int code = -1;
  QString output;
};

// Runs one command line with bash, as typed: no input, a pipe failing
// anywhere fails the line.
Finished RunLine(const QString& command, const QString& folder) {
  // The line is handed to bash -c, so pipes, globs and quoting behave as when a reader types it.
  QProcess bash;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The built programs come first on the PATH, so they win over any installed programs of the same
  // name.
  environment.insert(QStringLiteral("PATH"),
                     QStringLiteral(VARNEL_BIN_DIR ":") + environment.value(QStringLiteral("PATH")));
  bash.setProcessEnvironment(environment);
  bash.setWorkingDirectory(folder);
  // stdout and stderr are merged so that the failure message shows both, in the order they were
  // written.
  bash.setProcessChannelMode(QProcess::MergedChannels);
  // Standard input is the null device, so a command that reads input gets end of file at once
  // instead of waiting.
  bash.setStandardInputFile(QProcess::nullDevice());
  bash.start(QStringLiteral("bash"),
             {QStringLiteral("-o"), QStringLiteral("pipefail"), QStringLiteral("-c"), command});
  // After 60 000 ms the shell is killed, and the second wait lets it end before the QProcess goes
  // out of scope.
  if (!bash.waitForFinished(60000)) {
    bash.kill();
    bash.waitForFinished();
    return {-1, QStringLiteral("no end within 60 s")};
  }
  // A crash reports -1, the same as a timeout; the test only checks for exit code 0.
  const int code = bash.exitStatus() == QProcess::NormalExit ? bash.exitCode() : -1;
  return {code, QString::fromUtf8(bash.readAll()).trimmed()};
}

}  // namespace

class TestDocExamples : public QObject {
  Q_OBJECT

 private slots:
  void extraction_data() {
    QTest::addColumn<QString>("markdown");
    QTest::addColumn<QStringList>("examples");  // "line: command", "line: not run: why"
    QTest::addColumn<QString>("error");

    QTest::newRow("commands, comments, blank lines")
        << "Text\n```sh\n# a comment\nvarnel-tool info game.smc   # why\n\ncp a b\n```\n"
        << QStringList{"4: varnel-tool info game.smc   # why", "6: cp a b"} << QString();
    QTest::newRow("indented under a list item")
        << "1. Copy:\n\n   ```sh\n   cp game.smc original.smc\n   ```\n"
        << QStringList{"4: cp game.smc original.smc"} << QString();
    // The expected text has two spaces, one kept before the backslash and one added in its place.
    QTest::newRow("a line that goes on")
        << "```sh\nvarnel-tool import game.smc \\\n  tables/*.csv\n```\n"
        << QStringList{"2: varnel-tool import game.smc  tables/*.csv"} << QString();
    QTest::newRow("other languages are no examples") << "```text\nvarnel-tool: line 1\n```\n```\nplain\n```\n"
                                                     << QStringList() << QString();
    QTest::newRow("bash and shell blocks are examples too") << "```bash\nls\n```\n```shell\npwd\n```\n"
                                                            << QStringList{"2: ls", "5: pwd"} << QString();
    QTest::newRow("a marked block is listed, not run")
        << "<!-- example: not run: starts a window -->\n\n```sh\nscripts/run.sh\n```\n```sh\nls\n```\n"
        << QStringList{"3: not run: starts a window", "7: ls"} << QString();
    QTest::newRow("a marker without a reason") << "<!-- example: not run -->\n```sh\nls\n```\n"
                                               << QStringList()
                                               << "line 1: write the marker as "
                                                  "<!-- example: not run: <why> -->";
    // Prose between a marker and its block is an error reported at the marker's line.
    QTest::newRow("a marker before prose") << "<!-- example: not run: no -->\nText\n```sh\nls\n```\n"
                                           << QStringList() << "line 1: marks no shell block";
    QTest::newRow("a marker at the end") << "```sh\nls\n```\n<!-- example: not run: gone -->\n"
                                         << QStringList() << "line 4: marks no shell block";
    QTest::newRow("a marker before another language")
        << "<!-- example: not run: text -->\n```text\nx\n```\n"
        << QStringList() << "line 1: marks a block that is not a shell block";
    QTest::newRow("a block never closed") << "```sh\nls\n"
                                          << QStringList() << "line 1: the block is never closed";
    QTest::newRow("a command going on past its block")
        << "```sh\nls \\\n```\n"
        << QStringList() << "line 2: the command goes on past its block";
  }

  void extraction() {
    QFETCH(QString, markdown);
    QFETCH(QStringList, examples);
    QFETCH(QString, error);
    const DocExamples found = ExtractDocExamples(markdown);
    // The error is compared first; when an error is expected, the examples are not checked.
    QCOMPARE(found.error, error);
    if (!error.isEmpty()) return;
    QStringList got;
    for (const DocExample& example : found.examples) {
      got << (example.command.isEmpty()
                  ? QStringLiteral("%1: not run: %2").arg(example.line).arg(example.notRunWhy)
                  : QStringLiteral("%1: %2").arg(example.line).arg(example.command));
    }
    QCOMPARE(got, examples);
  }

  void runs_data() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("notRunWhy");
    // Row tags read as document:line, such as README.md:12, so a failure names where the example
    // stands.
    for (const QString& document : kDocuments) {
      const QString markdown = ReadDocument(document);
      // A failed check here aborts the data function, so the whole test fails instead of running
      // on fewer rows.
      QVERIFY2(!markdown.isEmpty(), qPrintable(document + QStringLiteral(": cannot be read")));
      const DocExamples found = ExtractDocExamples(markdown);
      QVERIFY2(found.error.isEmpty(), qPrintable(document + QStringLiteral(": ") + found.error));
      int run = 0;
      for (const DocExample& example : found.examples) {
        const QString tag = QStringLiteral("%1:%2").arg(document).arg(example.line);
        QTest::newRow(qPrintable(tag)) << document << example.command << example.notRunWhy;
        if (!example.command.isEmpty()) ++run;
      }
      // An empty list would pass whatever the documents say.
      QVERIFY2(run > 0, qPrintable(document + QStringLiteral(": no example found to run")));
    }
    // Each known failure must still appear in its document, or the stale entry is reported.
    for (const KnownFailure& known : kKnownFailures) {
      const DocExamples found = ExtractDocExamples(ReadDocument(known.document));
      const bool present = std::any_of(found.examples.cbegin(), found.examples.cend(),
                                       [&](const DocExample& e) { return e.command == known.command; });
      QVERIFY2(present, qPrintable(known.document + QStringLiteral(" no longer shows '") + known.command +
                                   QStringLiteral("': take it off the known failures")));
    }
  }

  void runs() {
    QFETCH(QString, document);
    QFETCH(QString, command);
    QFETCH(QString, notRunWhy);
    // A marked block shows up as a skipped row carrying its reason.
    if (command.isEmpty()) QSKIP(qPrintable(QStringLiteral("not run: ") + notRunWhy));
    // operator[] makes an empty entry the first time a document is seen; since runs_data adds rows
    // document by document, each document's examples run one after another on the same folder.
    std::unique_ptr<SyntheticImage>& scratch = scratch_[document];
    if (!scratch) scratch = std::make_unique<SyntheticImage>(kSyntheticImageSize, QStringLiteral("game.smc"));
    const Finished finished = RunLine(command, scratch->folder());
    const KnownFailure* known = FindKnownFailure(document, command);
    // The failure is expected only when the line passes or shows the recorded symptom; other
    // output is an ordinary failure. A pass under QEXPECT_FAIL is itself a failure, which forces
    // the entry off the list.
    if (known && (finished.code == 0 || finished.output.contains(known->symptom))) {
      QEXPECT_FAIL("", qPrintable(known->why), Abort);
    }
    const QString knownNote =
        known ? QStringLiteral(" (once it passes, take it off kKnownFailures)") : QString();
    // The output is cut to 600 characters to keep the message short.
    QVERIFY2(finished.code == 0, qPrintable(QStringLiteral("'%1' exited with %2: %3%4")
                                                .arg(command)
                                                .arg(finished.code)
                                                .arg(finished.output.left(600), knownNote)));
  }

 private:
  // One scratch folder per document, made at its first example, so each
  // document's examples follow on from each other and from nothing else.
  std::map<QString, std::unique_ptr<SyntheticImage>> scratch_;
};

// No GUI application is needed, because every example runs in a child process.
QTEST_GUILESS_MAIN(TestDocExamples)
#include "tst_doc_examples.moc"
