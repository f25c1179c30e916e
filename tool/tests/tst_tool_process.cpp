// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The built program as users run it: its own process, real standard
// streams and exit codes, and no display.
#include "bps_bytes.h"
#include "image_helpers.h"
#include "image_lock.h"
#include "rom_header.h"
#include "rom_image.h"
#include "synthetic_image.h"

#include <QProcess>
#include <QtTest>

#include <sys/resource.h>

using namespace varnel;
using namespace varnel::testing;

namespace {

struct Finished {
  int code = -1;
  QByteArray out;
  QByteArray err;
};

// Where the program's standard streams lead, when not to this test.
struct Streams {
  QString inputFile;
  QString outputFile;
};

// Runs varnel-tool with no display of any kind in its environment.
Finished RunTool(const QStringList& arguments, const QByteArray& input = {}, const Streams& streams = {}) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) environment.remove(name);
  process.setProcessEnvironment(environment);
  if (!streams.inputFile.isEmpty()) process.setStandardInputFile(streams.inputFile);
  if (!streams.outputFile.isEmpty()) process.setStandardOutputFile(streams.outputFile);
  process.start(QStringLiteral(VARNEL_TOOL_PATH), arguments);
  if (!process.waitForStarted()) return {};
  if (streams.inputFile.isEmpty()) process.write(input);
  process.closeWriteChannel();
  if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) return {};
  return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

}  // namespace

class TestToolProcess : public QObject {
  Q_OBJECT

 private slots:
  void versionAndHelp() {
    Finished f = RunTool({QStringLiteral("--version")});
    QCOMPARE(f.code, 0);
    QCOMPARE(f.out, QByteArray("varnel-tool " VARNEL_VERSION "\n"));
    QVERIFY(f.err.isEmpty());
    f = RunTool({QStringLiteral("--help")});
    QCOMPARE(f.code, 0);
    QVERIFY(f.out.startsWith("Usage: varnel-tool COMMAND"));
  }

  void badUsageExitsTwoWithOneLine() {
    const Finished f = RunTool({QStringLiteral("frobnicate")});
    QCOMPARE(f.code, 2);
    QVERIFY(f.out.isEmpty());
    QCOMPARE(f.err, QByteArray("varnel-tool: unknown command 'frobnicate'; see 'varnel-tool --help'\n"));
  }

  void checksumExitCodesAndTheFix() {
    SyntheticImage image;
    QCOMPARE(RunTool({QStringLiteral("checksum"), image.path()}).code, 0);
    image.poke(0xC6000, QByteArray(1, char(image.byteAt(0xC6000) + 1)));
    image.rebase();
    Finished f = RunTool({QStringLiteral("checksum"), image.path()});
    QCOMPARE(f.code, 1);
    QVERIFY(f.out.endsWith(": wrong\n"));
    QCOMPARE(image.changedOffsets(), QList<qint64>());
    f = RunTool({QStringLiteral("checksum"), image.path(), QStringLiteral("--fix")});
    QCOMPARE(f.code, 0);
    const QList<qint64> fixed = DiffOffsets(image.original(), image.contents());
    QVERIFY(!fixed.isEmpty());
    for (qint64 offset : fixed) QVERIFY(offset >= 0x101DC && offset <= 0x101DF);
    QCOMPARE(RunTool({QStringLiteral("checksum"), image.path()}).code, 0);
  }

  void tablesThroughFiles() {
    SyntheticImage image;
    SyntheticImage before;
    QTemporaryDir dir;
    Finished f = RunTool({QStringLiteral("export"), image.path(), QStringLiteral("-o"), dir.path()});
    QCOMPARE(f.code, 0);
    QVERIFY(f.out.isEmpty() && f.err.isEmpty());
    QStringList files;
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) files << dir.filePath(name);
    QCOMPARE(files.size(), 5);
    f = RunTool(QStringList{QStringLiteral("import"), image.path()} + files);
    QCOMPARE(f.code, 0);
    QVERIFY(f.out.isEmpty() && f.err.isEmpty());
    QCOMPARE(image.contents(), image.original());

    QFile money(dir.filePath(QStringLiteral("money.csv")));
    QVERIFY(money.open(QIODevice::WriteOnly));
    money.write("money\r\n4608\r\n");
    money.close();
    f = RunTool({QStringLiteral("import"), image.path(), money.fileName()});
    QCOMPARE(f.code, 0);
    // The change, then the checksum kept right.
    QVERIFY(f.out.startsWith("money money: ") && f.out.contains(" -> 4608\nchecksum: ") &&
            f.out.endsWith(" (kept right)\n"));
    QCOMPARE(image.changedOffsets(), (QList<qint64>{0x1B02A8, 0x1B02A9}));
    const Finished diff = RunTool({QStringLiteral("diff"), before.path(), image.path()});
    QCOMPARE(diff.code, 1);
    // diff gives the same change and checksum, as the checksum of the image
    // it reads, and finds nothing outside the tables.
    QString review = f.out;
    review.insert(review.indexOf("checksum: "), QStringLiteral("internal "))
        .replace(QStringLiteral("(kept right)"), QStringLiteral("(right)"));
    QCOMPARE(diff.out, review + QStringLiteral("0 bytes changed outside the tables\n"));
    QCOMPARE(RunTool({QStringLiteral("diff"), before.path(), before.path()}).code, 0);

    f = RunTool({QStringLiteral("import"), image.path(), dir.filePath(QStringLiteral("none.csv"))});
    QCOMPARE(f.code, 2);
    QVERIFY(f.out.isEmpty());
    QCOMPARE(f.err.count('\n'), 2);
  }

  // The documented pipe: an untouched export, read back from standard
  // input, is no change at all.
  void exportThroughAPipeIntoImport() {
    SyntheticImage image;
    QProcess exporter;
    QProcess importer;
    exporter.setStandardOutputProcess(&importer);
    exporter.start(QStringLiteral(VARNEL_TOOL_PATH),
                   {QStringLiteral("export"), image.path(), QStringLiteral("enemies"), QStringLiteral("-o"),
                    QStringLiteral("-")});
    importer.start(QStringLiteral(VARNEL_TOOL_PATH),
                   {QStringLiteral("import"), image.path(), QStringLiteral("-"), QStringLiteral("--table"),
                    QStringLiteral("enemies"), QStringLiteral("--dry-run")});
    QVERIFY(exporter.waitForFinished(30000));
    QVERIFY(importer.waitForFinished(30000));
    QCOMPARE(exporter.exitCode(), 0);
    QCOMPARE(importer.exitCode(), 0);
    QCOMPARE(importer.readAllStandardOutput(), QByteArray());
    QCOMPARE(importer.readAllStandardError(), QByteArray());
    QCOMPARE(image.contents(), image.original());
  }

  // A stream named as a file: /dev/stdin to read, /dev/stdout to write.
  void streamsNamedAsFiles() {
    SyntheticImage image;
    Finished f = RunTool({QStringLiteral("import"), image.path(), QStringLiteral("/dev/stdin"),
                          QStringLiteral("--table=money")},
                         "money\n4608\n");
    QCOMPARE(f.code, 0);
    QVERIFY(f.out.contains(" -> 4608\nchecksum: ") && f.out.endsWith(" (kept right)\n"));
    QCOMPARE(image.changedOffsets(), (QList<qint64>{0x1B02A8, 0x1B02A9}));
    const Finished toStdout = RunTool({QStringLiteral("export"), image.path(), QStringLiteral("money")});
    f = RunTool({QStringLiteral("export"), image.path(), QStringLiteral("money"), QStringLiteral("-o"),
                 QStringLiteral("/dev/stdout")});
    QCOMPARE(f.code, 0);
    QCOMPARE(f.out, QByteArray("money\n4608\n"));
    QCOMPARE(f.out, toStdout.out);
    QVERIFY(f.err.isEmpty());
  }

  // Metadata that is most of a patch costs no more memory than its bytes:
  // past its first 4 KiB it is counted, never copied or printed.
  void longMetadataCostsNoMoreThanItsBytes() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's own memory hides the tool's");
#endif
    SyntheticImage image;
    const QString patch = image.folder() + QStringLiteral("/long.bps");
    {
      const QByteArray source = image.contents();
      const auto size = std::uint64_t(source.size());
      const QByteArray metadata(50000000, 'm');
      QFile file(patch);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(Sealed("BPS1" + Number(size) + Number(size) + Number(metadata.size()) + metadata +
                            Number((size - 1) << 2),  // the source read whole
                        source, source));
    }
    // A child's peak starts from this process's own: start that afresh.
    QFile peak(QStringLiteral("/proc/self/clear_refs"));
    if (!peak.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || peak.write("5") != 1)
      QSKIP("the peak of this process's memory cannot be reset here");
    const Finished f = RunTool({QStringLiteral("patch"), QStringLiteral("show"), patch, image.path()});
    QCOMPARE(f.code, 0);
    QVERIFY2(f.out.endsWith("\n  … 49,995,904 bytes more\n"), f.out.right(200).constData());
    rusage children{};
    QCOMPARE(::getrusage(RUSAGE_CHILDREN, &children), 0);
    // The largest of this test's programs so far, in KiB.
    QVERIFY2(children.ru_maxrss < 100 * 1024, qPrintable(QString::number(children.ru_maxrss)));
  }

  void infoNeedsNoDisplay() {
    SyntheticImage image;
    const Finished f = RunTool({QStringLiteral("info"), image.path()});
    QCOMPARE(f.code, 0);
    QVERIFY(f.out.endsWith("release: looks like the North American release\n"));
    QVERIFY(f.err.isEmpty());
  }

  void textThroughPipes() {
    // UTF-8 both ways, standard input's last line end dropped.
    Finished f = RunTool({QStringLiteral("encode")}, QByteArray("Hi!\n\"caf\xC3\xA9\"\n"));
    QCOMPARE(f.code, 0);
    QCOMPARE(f.out, QByteArray("<A7><C2><DE><05><E1><45><BF>\xC3\xA9<E2>\n"));
    f = RunTool({QStringLiteral("decode")}, f.out);
    QCOMPARE(f.code, 0);
    QCOMPARE(f.out, QByteArray("Hi!\n\"caf\xC3\xA9\"\n"));
    QVERIFY(f.err.isEmpty());
    f = RunTool({QStringLiteral("encode"), QStringLiteral("--hex"), QStringLiteral("Hi (a)")});
    QCOMPARE(f.code, 2);
    QVERIFY(f.out.isEmpty());
    QCOMPARE(f.err,
             QByteArray("varnel-tool encode: column 4: '(' has no byte in the game's text; no rule converts "
                        "it\n"));
  }

  // Output that never arrives is a failure, not a success with nothing said.
  void aFullDiskOnStandardOutput_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("export") << QStringList{"export", "IMAGE", "enemies"};
    QTest::newRow("info") << QStringList{"info", "IMAGE"};
    QTest::newRow("help") << QStringList{"--help"};
  }
  void aFullDiskOnStandardOutput() {
    QFETCH(QStringList, arguments);
    if (!QFileInfo::exists(QStringLiteral("/dev/full"))) QSKIP("no /dev/full here");
    SyntheticImage image;
    arguments.replaceInStrings(QStringLiteral("IMAGE"), image.path());
    const Finished f = RunTool(arguments, {}, {{}, QStringLiteral("/dev/full")});
    QCOMPARE(f.code, 2);
    QCOMPARE(f.err, QByteArray("varnel-tool: cannot write standard output: No space left on device\n"));
  }

  void aFolderAsStandardInput() {
    const QTemporaryDir dir;
    const Finished f = RunTool({QStringLiteral("decode")}, {}, {dir.path(), {}});
    QCOMPARE(f.code, 2);
    QVERIFY(f.out.isEmpty());
    QCOMPARE(f.err, QByteArray("varnel-tool decode: cannot read standard input: Is a directory\n"));
  }

  void linksNoGuiLibrary() {
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QStringLiteral(VARNEL_TOOL_PATH)});
    if (!ldd.waitForFinished(30000)) QSKIP("ldd is not available");
    const QByteArray libraries = ldd.readAllStandardOutput();
    QVERIFY(libraries.contains("libQt6Core"));
    QVERIFY2(!libraries.contains("libQt6Gui") && !libraries.contains("libQt6Widgets"), libraries.constData());
  }

  // Two imports of different fields started together, twenty times: the
  // lock keeps their reads, compares and writes apart, so both land.
  // An import waiting for its input holds no lock: an editor's write to the
  // image goes through meanwhile, and the import then writes over it only
  // the field it was given.
  void anImportWaitingForInputHoldsNoLock() {
    SyntheticImage image;
    QProcess import;
    import.start(QStringLiteral(VARNEL_TOOL_PATH),
                 {QStringLiteral("import"), image.path(), QStringLiteral("-"), QStringLiteral("--table"),
                  QStringLiteral("enemies")});
    QVERIFY(import.waitForStarted());
    QTest::qWait(300);  // it has read the image and waits on standard input
    SetImageLockWaitForTesting(100);
    const Status written = WithRomImage(image.file(), RomOffset(0xC8000),
                                        [](RomImage& rom) { WriteRomByte(rom, RomOffset(0xC6000), 0x42); });
    SetImageLockWaitForTesting(0);
    QVERIFY2(written.ok(), qPrintable(written.message()));
    import.write("index,hp\n3,4608\n");
    import.closeWriteChannel();
    QVERIFY(import.waitForFinished(30000));
    QVERIFY2(import.exitCode() == 0, import.readAllStandardError().constData());
    QCOMPARE(image.byteAt(0xC6000), std::uint8_t(0x42));
    QCOMPARE(ReadWord(image, 0xC561E), 4608);
  }

  void twoImportsRacingBothLand() {
    const auto files = [](const SyntheticImage& image) {
      const QStringList paths = {image.folder() + QStringLiteral("/enemies.csv"),
                                 image.folder() + QStringLiteral("/money.csv")};
      const QList<QByteArray> texts = {"index,hp\n3,4608\n", "money\n4608\n"};
      for (int i = 0; i < 2; ++i) {
        QFile file(paths[i]);
        if (!file.open(QIODevice::WriteOnly) || file.write(texts[i]) != texts[i].size()) return QStringList();
      }
      return paths;
    };
    SyntheticImage expected;
    for (const QString& file : files(expected))
      QCOMPARE(RunTool({QStringLiteral("import"), expected.path(), file}).code, 0);
    QCOMPARE(expected.changedOffsets().size() >= 3, true);
    for (int round = 0; round < 20; ++round) {
      SyntheticImage image;
      const QStringList paths = files(image);
      QProcess first;
      QProcess second;
      first.start(QStringLiteral(VARNEL_TOOL_PATH), {QStringLiteral("import"), image.path(), paths[0]});
      second.start(QStringLiteral(VARNEL_TOOL_PATH), {QStringLiteral("import"), image.path(), paths[1]});
      QVERIFY(first.waitForFinished(30000) && second.waitForFinished(30000));
      QVERIFY2(first.exitCode() == 0, first.readAllStandardError().constData());
      QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());
      QCOMPARE(image.changedOffsets(), expected.changedOffsets());
      QCOMPARE(image.contents(), expected.contents());
    }
  }
};

QTEST_GUILESS_MAIN(TestToolProcess)
#include "tst_tool_process.moc"
