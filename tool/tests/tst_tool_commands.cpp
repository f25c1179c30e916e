// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The commands called directly, with their streams captured: exit codes,
// what reaches standard output and standard error, and what the image holds
// afterwards.
#include "crc32.h"
#include "image_journal.h"
#include "rom_header.h"
#include "synthetic_image.h"
#include "tool_command.h"
#include "tool_run.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

using namespace varnel;
using namespace varnel::testing;
using namespace varnel::tool;

namespace {

QString Hex4(std::uint16_t value) { return HexNumber(value, 4); }

QString Crc32Text(const QByteArray& bytes) {
  return QStringLiteral("%1").arg(Crc32(bytes), 8, 16, QLatin1Char('0')).toUpper();
}
QString Sha1Text(const QByteArray& bytes) {
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// zlib.crc32 and hashlib.sha1 of the file at `path`, whole and from byte
// `skip` on, as four words; empty when there is no python3 to ask.
QStringList PythonDigests(const QString& path, int skip) {
  const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
  if (python.isEmpty()) return {};
  QProcess process;
  process.start(python, {QStringLiteral("-c"),
                         QStringLiteral("import sys, zlib, hashlib\n"
                                        "d = open(sys.argv[1], 'rb').read()\n"
                                        "g = d[int(sys.argv[2]):]\n"
                                        "print('%08X' % zlib.crc32(d), hashlib.sha1(d).hexdigest(),\n"
                                        "      '%08X' % zlib.crc32(g), hashlib.sha1(g).hexdigest())\n"),
                         path, QString::number(skip)});
  if (!process.waitForFinished(30000) || process.exitCode() != 0) return {QStringLiteral("python3 failed")};
  return QString::fromLatin1(process.readAllStandardOutput()).simplified().split(u' ');
}

// An edit in the middle of the enemy records, as an editor would make it.
void EditAnEnemy(SyntheticImage& image) {
  image.poke(0xC4900, QByteArray(1, char(image.byteAt(0xC4900) ^ 0x21)));
  image.rebase();
}

// Bad usage or bad input: exit 2, nothing on standard output, these lines
// on standard error.
void VerifyRefused(const Outcome& outcome, const QStringList& lines) {
  QCOMPARE(outcome.code, int(kBadInput));
  QVERIFY(outcome.out.isEmpty());
  QCOMPARE(outcome.errLines(), lines);
}

}  // namespace

class TestToolCommands : public QObject {
  Q_OBJECT

 private slots:
  // --- the framework

  void overviewListsEveryCommand() {
    const Outcome o = Run({QStringLiteral("--help")});
    QCOMPARE(o.code, int(kSuccess));
    QVERIFY(o.err.isEmpty());
    QVERIFY(o.out.startsWith(QStringLiteral("Usage: varnel-tool COMMAND [ARGUMENTS]\n")));
    for (const Command& command : ToolCommands()) {
      QVERIFY2(o.out.contains(QStringLiteral("\n  ") + command.name + u' '), qPrintable(command.name));
    }
    QCOMPARE(Run({QStringLiteral("-h")}).out, o.out);
    QCOMPARE(Run({QStringLiteral("help")}).out, o.out);
  }

  void version_data() {
    QTest::addColumn<QString>("option");
    QTest::newRow("long") << "--version";
    QTest::newRow("short") << "-V";
  }
  void version() {
    QFETCH(QString, option);
    const Outcome o = Run({option});
    QCOMPARE(o.code, int(kSuccess));
    QCOMPARE(o.out, QStringLiteral("varnel-tool " VARNEL_VERSION "\n"));
    QVERIFY(o.err.isEmpty());
  }

  void commandHelp_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("usage");
    QTest::newRow("info") << "info"
                          << "Usage: varnel-tool info IMAGE [--json]\n";
    QTest::newRow("checksum") << "checksum"
                              << "Usage: varnel-tool checksum IMAGE [--fix] [--force]\n";
    QTest::newRow("export") << "export"
                            << "Usage: varnel-tool export IMAGE [TABLE...] [--format csv|json] [--output "
                               "FILE|FOLDER] [--offsets]\n";
    QTest::newRow("import")
        << "import"
        << "Usage: varnel-tool import IMAGE FILE... [--table NAME] [--dry-run] [--force]\n";
    QTest::newRow("diff") << "diff"
                          << "Usage: varnel-tool diff IMAGE_A IMAGE_B [TABLE...] [--quiet] [--json]\n";
    QTest::newRow("encode") << "encode"
                            << "Usage: varnel-tool encode [TEXT] [--hex]\n";
    QTest::newRow("decode") << "decode"
                            << "Usage: varnel-tool decode [TOKENS]\n";
    QTest::newRow("tbl") << "tbl"
                         << "Usage: varnel-tool tbl [--output FILE]\n";
  }
  void commandHelp() {
    QFETCH(QString, command);
    QFETCH(QString, usage);
    const Outcome o = Run({command, QStringLiteral("--help")});
    QCOMPARE(o.code, int(kSuccess));
    QVERIFY(o.err.isEmpty());
    QVERIFY2(o.out.startsWith(usage), qPrintable(o.out));
    QVERIFY(o.out.contains(QStringLiteral("-h, --help")));
    // Help wins over whatever else is on the line, and has two other spellings.
    QCOMPARE(Run({command, QStringLiteral("no-such-file"), QStringLiteral("-h")}).out, o.out);
    QCOMPARE(Run({QStringLiteral("help"), command}).out, o.out);
  }

  void badUsage_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line");
    QTest::newRow("nothing") << QStringList() << "varnel-tool: no command given; see 'varnel-tool --help'";
    QTest::newRow("unknown command") << QStringList{"export2"}
                                     << "varnel-tool: unknown command 'export2'; see 'varnel-tool --help'";
    QTest::newRow("unknown top option")
        << QStringList{"--verbose"} << "varnel-tool: unknown option '--verbose'; see 'varnel-tool --help'";
    QTest::newRow("help on no command")
        << QStringList{"help", "nope"} << "varnel-tool: no command 'nope'; see 'varnel-tool --help'";
    QTest::newRow("missing image") << QStringList{"info"}
                                   << "varnel-tool info: missing IMAGE; see 'varnel-tool info --help'";
    QTest::newRow("unknown option")
        << QStringList{"checksum", "x.smc", "--fx"}
        << "varnel-tool checksum: unknown option '--fx'; see 'varnel-tool checksum "
           "--help'";
    QTest::newRow("value for a flag")
        << QStringList{"checksum", "x.smc", "--fix=yes"}
        << "varnel-tool checksum: option '--fix' takes no value; see 'varnel-tool "
           "checksum --help'";
    QTest::newRow("two images")
        << QStringList{"info", "a.smc", "b.smc"}
        << "varnel-tool info: unexpected argument 'b.smc'; see 'varnel-tool info --help'";
    QTest::newRow("unquoted text")
        << QStringList{"encode", "Hello", "there"}
        << "varnel-tool encode: unexpected argument 'there' (encode takes one TEXT; "
           "quote a text with spaces); see 'varnel-tool encode --help'";
    QTest::newRow("text that looks like an option")
        << QStringList{"encode", "-hello"}
        << "varnel-tool encode: unknown option '-hello'; see 'varnel-tool encode --help'";
    QTest::newRow("unknown option with a value")
        << QStringList{"export", "x.smc", "--colour=red"}
        << "varnel-tool export: unknown option '--colour=red'; see 'varnel-tool export --help'";
    QTest::newRow("value missing at the end")
        << QStringList{"export", "x.smc", "--format"}
        << "varnel-tool export: option '--format' needs a value (csv|json); see 'varnel-tool export --help'";
    QTest::newRow("short option's value missing")
        << QStringList{"export", "x.smc", "-o"}
        << "varnel-tool export: option '-o' needs a value (FILE|FOLDER); see 'varnel-tool export --help'";
    QTest::newRow("value for help")
        << QStringList{"info", "--help=yes"}
        << "varnel-tool info: option '--help' takes no value; see 'varnel-tool info "
           "--help'";
    QTest::newRow("an unknown option is an error beside help")
        << QStringList{"diff", "-h", "--fx"}
        << "varnel-tool diff: unknown option '--fx'; see 'varnel-tool diff --help'";
    QTest::newRow("short flag of another command")
        << QStringList{"info", "x.smc", "-q"}
        << "varnel-tool info: unknown option '-q'; see 'varnel-tool "
           "info --help'";
    QTest::newRow("a line end in a word stays on the line")
        << QStringList{"export", "x.smc", "--format", "csv\nvarnel-tool export: all fine"}
        << "varnel-tool export: unknown format 'csv\\nvarnel-tool export: all fine' (csv or json)";
    QTest::newRow("an unknown command with a line end")
        << QStringList{"inf\no"} << "varnel-tool: unknown command 'inf\\no'; see 'varnel-tool --help'";
    QTest::newRow("an image is never standard input")
        << QStringList{"info", "-"}
        << "varnel-tool info: an image cannot come from standard input: name its file (./- for a file called "
           "'-')";
  }
  void badUsage() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    VerifyRefused(Run(arguments), {line});
  }

  void doubleDashEndsTheOptions() {
    const Outcome o = Run({QStringLiteral("encode"), QStringLiteral("--"), QStringLiteral("-hi")});
    QCOMPARE(o.code, int(kSuccess));
    QCOMPARE(o.out, QStringLiteral("<EB><3B>\n"));
    // A dash that starts no option word is text already.
    QCOMPARE(Run({QStringLiteral("encode"), QStringLiteral("- 5")}).out, QStringLiteral("<EB><EF><D9>\n"));
  }

  // Options as getopt reads them, wherever they stand; each value taken
  // whole, even one that starts with a dash.
  void optionSpellings_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("out");
    QTest::newRow("flag before the text") << QStringList{"encode", "--hex", "Hi!"} << "A7 C2 DE\n";
    QTest::newRow("flag after the text") << QStringList{"encode", "Hi!", "--hex"} << "A7 C2 DE\n";
    QTest::newRow("a dash and digits are text") << QStringList{"encode", "-5"} << "<EB><D9>\n";
    QTest::newRow("a lone dash is text") << QStringList{"encode", "-"} << "<EB>\n";
    QTest::newRow("after --, an option word is text")
        << QStringList{"encode", "--hex", "--", "--hex"} << "EB EB 23 D1\n";
  }
  void optionSpellings() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, out);
    const Outcome o = Run(arguments);
    QCOMPARE(o.err, QString());
    QCOMPARE(o.code, int(kSuccess));
    QCOMPARE(o.out, out);
  }

  void textPositions_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("position");
    QTest::newRow("one line") << "abc(" << 3 << "column 4";
    QTest::newRow("second line") << "ab\r\ncd(" << 6 << "line 2, column 3";
    QTest::newRow("after a pair beyond 16 bits") << QString::fromUtf8("\xF0\x9D\x90\x80(") << 2 << "column 2";
  }
  void textPositions() {
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(QString, position);
    QCOMPARE(TextPosition(text, index), position);
  }

  // Counted on from place to place, or again from the start when asked
  // out of order: the same answers as one at a time.
  void textPositionsInASequence() {
    const QString text = QString::fromUtf8(
        "ab\n\xF0\x9D\x90\x80"
        "c\r\n\nxyz");
    TextPositions positions(text);
    for (const qsizetype index : {0, 2, 3, 5, 6, 8, 9, 11, 4, 12, 1}) {
      QCOMPARE(positions.at(index), TextPosition(text, index));
    }
  }

  // --- info

  void infoOnTheSyntheticImage_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("copier");
    QTest::addColumn<QString>("gameData");
    QTest::newRow("copier header") << kSyntheticImageSize << "512 bytes"
                                   << "without the copier header";
    QTest::newRow("headerless") << kHeaderlessImageSize << "none"
                                << "the whole file: no copier header";
  }
  void infoOnTheSyntheticImage() {
    QFETCH(qint64, size);
    QFETCH(QString, copier);
    QFETCH(QString, gameData);
    SyntheticImage image(size);
    const RomHeader header = RomHeaderOf(image.contents());
    const Outcome o = Run({QStringLiteral("info"), image.path()});
    QCOMPARE(o.code, int(kSuccess));
    QVERIFY(o.err.isEmpty());
    const QByteArray game = image.contents().sliced(size - kHeaderlessImageSize);
    const QString digests =
        QStringLiteral("crc32: %1\nsha1: %2\ngame data crc32: %3 (%5)\ngame data sha1: %4 (%5)\n")
            .arg(Crc32Text(image.contents()), Sha1Text(image.contents()), Crc32Text(game), Sha1Text(game),
                 gameData);
    const QString expected =
        QStringLiteral(
            "file: %1\nsize: %2 (%3 bytes)\ncopier header: %4\n%8title: 'CHRONO TRIGGER'\n"
            "destination: North America (0x01)\nversion: %5\nchecksum: stored %6 (complement %7), computed "
            "%6: "
            "right\nrelease: looks like the North American release\n")
            .arg(image.path(), HexNumber(size), QString::number(size), copier, HexNumber(header.version, 2),
                 Hex4(header.checksum), Hex4(header.complement), digests);
    QCOMPARE(o.out, expected);
    QCOMPARE(image.changedOffsets(), QList<qint64>());
  }

  void infoNamesWhatIsWrong() {
    SyntheticImage image(0x400100);
    image.poke(0x101C0 + 0x19, QByteArray(1, '\0'));  // destination Japan
    const Outcome o = Run({QStringLiteral("info"), image.path()});
    QCOMPARE(o.code, int(kSuccess));
    QVERIFY(o.out.contains(QStringLiteral("\ndestination: Japan (0x00)\n")));
    image.poke(0x101C0 + 0x19, QByteArray(1, '\x73'));
    QVERIFY(Run({QStringLiteral("info"), image.path()})
                .out.contains(QStringLiteral("\ndestination: code 0x73\n")));
    QVERIFY(o.out.contains(QStringLiteral(": wrong\n")));  // the destination byte counts in the sum
    QVERIFY(o.out.contains(QStringLiteral("\nchecksum fix: varnel-tool checksum --fix IMAGE;")));
    QVERIFY(o.out.endsWith(QStringLiteral(
        "\nrelease: does not look like the North American release: size 0x400100 is not a whole image with "
        "or "
        "without a 512-byte copier header; internal title 'CHRONO TRIGGER', destination Japan\n")));
  }

  void infoAsJson_data() {
    QTest::addColumn<qint64>("size");
    QTest::newRow("copier header") << kSyntheticImageSize;
    QTest::newRow("headerless") << kHeaderlessImageSize;
    QTest::newRow("no internal header") << qint64(0x1000);
  }
  void infoAsJson() {
    QFETCH(qint64, size);
    SyntheticImage image(size);
    const RomHeader header = RomHeaderOf(image.contents());
    const Outcome o = Run({QStringLiteral("info"), QStringLiteral("--json"), image.path()});
    QCOMPARE(o.code, int(kSuccess));
    QVERIFY(o.err.isEmpty());
    QJsonParseError error{};
    const QJsonObject info = QJsonDocument::fromJson(o.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(info.keys(), (QStringList{"checksum", "checksum_right", "complement", "computed_checksum",
                                       "copier_header", "crc32", "destination", "destination_name", "file",
                                       "findings", "game_crc32", "game_sha1", "internal_header",
                                       "north_american_release", "sha1", "size", "title", "version"}));
    QCOMPARE(info.value("file").toString(), image.path());
    QCOMPARE(info.value("size").toInteger(), size);
    QCOMPARE(info.value("copier_header").toBool(), header.kind == HeaderKind::Copier);
    QCOMPARE(info.value("internal_header").toBool(), header.present);
    const QStringList findings = ReleaseFindings(header);
    QCOMPARE(info.value("north_american_release").toBool(), findings.isEmpty());
    QCOMPARE(info.value("findings").toVariant().toStringList(), findings);
    const QByteArray game = image.contents().sliced(header.kind == HeaderKind::Copier ? 0x200 : 0);
    QCOMPARE(info.value("crc32").toString(), Crc32Text(image.contents()));
    QCOMPARE(info.value("sha1").toString(), Sha1Text(image.contents()));
    QCOMPARE(info.value("game_crc32").toString(), Crc32Text(game));
    QCOMPARE(info.value("game_sha1").toString(), Sha1Text(game));
    if (!header.present) {
      for (const char* key : {"title", "destination", "destination_name", "version", "checksum", "complement",
                              "computed_checksum", "checksum_right"})
        QVERIFY2(info.value(key).isNull(), key);
      return;
    }
    QCOMPARE(info.value("title").toString(), QStringLiteral("CHRONO TRIGGER"));
    QCOMPARE(info.value("destination").toInt(), 1);
    QCOMPARE(info.value("destination_name").toString(), QStringLiteral("North America"));
    QCOMPARE(info.value("version").toInt(), int(header.version));
    QCOMPARE(info.value("checksum").toInt(), int(header.checksum));
    QCOMPARE(info.value("complement").toInt(), int(header.complement));
    QCOMPARE(info.value("computed_checksum").toInt(), int(ComputeRomChecksum(image.contents())));
    QCOMPARE(info.value("checksum_right").toBool(), true);
  }

  // The digests as another program computes them over the same file: a
  // headered image gives its game data's, the same image stripped its own.
  void infoDigestsAreThoseOfZlibAndHashlib() {
    SyntheticImage image;
    const QString stripped = image.folder() + QStringLiteral("/stripped.sfc");
    QFile file(stripped);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(image.contents().sliced(0x200));
    file.close();
    const QStringList headered = PythonDigests(image.path(), 0x200);
    if (headered.isEmpty()) QSKIP("python3 is not installed");
    const QStringList headerless = PythonDigests(stripped, 0);
    QCOMPARE(headered.size(), 4);
    QCOMPARE(headerless.size(), 4);
    QCOMPARE(headerless.mid(2), headerless.mid(0, 2));
    QCOMPARE(headered.mid(2), headerless.mid(0, 2));
    QVERIFY(headered[0] != headerless[0]);

    for (const auto& [path, expected] :
         {std::pair{image.path(), headered}, std::pair{stripped, headerless}}) {
      const Outcome o = Run({QStringLiteral("info"), QStringLiteral("--json"), path});
      QCOMPARE(o.code, int(kSuccess));
      const QJsonObject info = QJsonDocument::fromJson(o.out.toUtf8()).object();
      QCOMPARE((QStringList{info.value("crc32").toString(), info.value("sha1").toString(),
                            info.value("game_crc32").toString(), info.value("game_sha1").toString()}),
               expected);
      const QStringList lines = Run({QStringLiteral("info"), path}).outLines();
      QVERIFY(lines.contains(QStringLiteral("crc32: ") + expected[0]));
      QVERIFY(lines.contains(QStringLiteral("sha1: ") + expected[1]));
    }
  }

  void infoOnAFileWithoutInternalHeader() {
    SyntheticImage image(0x1000);
    const Outcome o = Run({QStringLiteral("info"), image.path()});
    QCOMPARE(o.code, int(kSuccess));
    QVERIFY(o.out.contains(QStringLiteral("\ninternal header: none\n")));
    QVERIFY(!o.out.contains(QStringLiteral("title:")));
    QVERIFY(o.out.contains(QStringLiteral("too small to hold an internal header at 0x101C0")));
  }

  void unreadableImages_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("info") << "info";
    QTest::newRow("checksum") << "checksum";
    QTest::newRow("checksum --fix") << "checksum --fix";
  }
  void unreadableImages() {
    QFETCH(QString, command);
    const QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.smc"));
    QStringList arguments = command.split(u' ');
    Outcome o = Run(arguments + QStringList{missing});
    QCOMPARE(o.code, int(kBadInput));
    QVERIFY(o.out.isEmpty());
    QCOMPARE(o.errLines().size(), 1);
    QVERIFY2(o.err.contains(missing), qPrintable(o.err));

    o = Run(arguments + QStringList{dir.path()});
    QCOMPARE(o.code, int(kBadInput));
    QCOMPARE(o.errLines(),
             QStringList{QStringLiteral("varnel-tool %1: Cannot read \"%2\": it is not a regular file.")
                             .arg(arguments[0], dir.path())});
    QVERIFY(!QFile::exists(missing));
  }

  // --- checksum

  void checksumOfTheUntouchedImageIsRight() {
    SyntheticImage image;
    const RomHeader header = RomHeaderOf(image.contents());
    const QString line = QStringLiteral("checksum: stored %1 (complement %2), computed %1")
                             .arg(Hex4(header.checksum), Hex4(header.complement));
    Outcome o = Run({QStringLiteral("checksum"), image.path()});
    QCOMPARE(o.code, int(kSuccess));
    QCOMPARE(o.out, line + QStringLiteral(": right\n"));
    QVERIFY(o.err.isEmpty());
    o = Run({QStringLiteral("checksum"), image.path(), QStringLiteral("--fix")});
    QCOMPARE(o.code, int(kSuccess));
    QCOMPARE(o.out, line + QStringLiteral(": right, nothing written\n"));
    QCOMPARE(image.changedOffsets(), QList<qint64>());
  }

  void checksumAfterAnEdit_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<qint64>("wordsAt");
    QTest::newRow("copier header") << kSyntheticImageSize << qint64(0x101DC);
    QTest::newRow("headerless") << kHeaderlessImageSize << qint64(0xFFDC);
  }
  void checksumAfterAnEdit() {
    QFETCH(qint64, size);
    QFETCH(qint64, wordsAt);
    SyntheticImage image(size);
    const RomHeader before = RomHeaderOf(image.contents());
    EditAnEnemy(image);
    const std::uint16_t computed = ComputeRomChecksum(image.contents());
    QVERIFY(computed != before.checksum);
    const QString line = QStringLiteral("checksum: stored %1 (complement %2), computed %3")
                             .arg(Hex4(before.checksum), Hex4(before.complement), Hex4(computed));

    // Without --fix: the answer, exit 1, and nothing written.
    Outcome o = Run({QStringLiteral("checksum"), image.path()});
    QCOMPARE(o.code, int(kDifferent));
    QCOMPARE(o.out, line + QStringLiteral(": wrong\n"));
    QVERIFY(o.err.isEmpty());
    QCOMPARE(image.changedOffsets(), QList<qint64>());

    // --fix: the four bytes, complement then checksum, little-endian, and
    // nothing else (a byte of them may happen to stay as it was).
    o = Run({QStringLiteral("checksum"), QStringLiteral("--fix"), image.path()});
    QCOMPARE(o.code, int(kSuccess));
    QCOMPARE(o.out, line + QStringLiteral(": wrong, now fixed\n"));
    const auto complement = std::uint16_t(computed ^ 0xFFFF);
    const char words[] = {char(complement & 0xFF), char(complement >> 8), char(computed & 0xFF),
                          char(computed >> 8)};
    QByteArray expected = image.original();
    expected.replace(wordsAt, 4, QByteArray(words, 4));
    QCOMPARE(image.contents(), expected);
    QVERIFY(image.contents() != image.original());

    // Then it is right, and a second --fix writes nothing.
    image.rebase();
    QCOMPARE(Run({QStringLiteral("checksum"), image.path()}).code, int(kSuccess));
    o = Run({QStringLiteral("checksum"), image.path(), QStringLiteral("--fix")});
    QCOMPARE(o.code, int(kSuccess));
    QVERIFY(o.out.endsWith(QStringLiteral(": right, nothing written\n")));
    QCOMPARE(image.changedOffsets(), QList<qint64>());
  }

  void checksumFixOfAReadOnlyImage() {
    SyntheticImage image;
    EditAnEnemy(image);
    image.setWritable(false);
    const Outcome o = Run({QStringLiteral("checksum"), image.path(), QStringLiteral("--fix")});
    image.setWritable(true);
    VerifyRefused(
        o, {QStringLiteral("varnel-tool checksum: Cannot open \"%1\" for writing: the file is read-only.")
                .arg(image.path())});
    QCOMPARE(image.changedOffsets(), QList<qint64>());
  }

  // The disk refuses the write: one line, and the image as it was.
  void checksumFixThatCannotWrite() {
    SyntheticImage image;
    EditAnEnemy(image);
    FailNthImageWriteForTesting(1, EIO);
    const Outcome o = Run({QStringLiteral("checksum"), image.path(), QStringLiteral("--fix")});
    FailNthImageWriteForTesting(0, 0);
    VerifyRefused(o, {QStringLiteral("varnel-tool checksum: Cannot write \"%1\": %2. Nothing of this change "
                                     "was written.")
                          .arg(image.path(), SystemReason(EIO))});
    QCOMPARE(image.contents(), image.original());
  }

  void checksumFixOfAnotherReleaseNeedsForce() {
    SyntheticImage image;
    image.poke(0x101C0 + 0x19, QByteArray(1, '\0'));  // destination Japan, and so a wrong sum
    image.rebase();
    VerifyRefused(
        Run({QStringLiteral("checksum"), image.path(), QStringLiteral("--fix")}),
        {QStringLiteral("varnel-tool checksum: \"%1\" does not look like the North American release, the "
                        "one whose offsets this tool writes at (internal title 'CHRONO TRIGGER', "
                        "destination Japan); nothing written, and --force writes anyway")
             .arg(image.path())});
    QCOMPARE(image.changedOffsets(), QList<qint64>());
    const Outcome o =
        Run({QStringLiteral("checksum"), image.path(), QStringLiteral("--fix"), QStringLiteral("--force")});
    QCOMPARE(o.code, int(kSuccess));
    QVERIFY(o.out.endsWith(QStringLiteral(": wrong, now fixed\n")));
    for (qint64 offset : image.changedOffsets()) QVERIFY(offset >= 0x101DC && offset <= 0x101DF);
    QCOMPARE(Run({QStringLiteral("checksum"), image.path()}).code, int(kSuccess));
  }

  void checksumNeedsAnInternalHeader() {
    SyntheticImage image(0x8000);
    VerifyRefused(
        Run({QStringLiteral("checksum"), image.path(), QStringLiteral("--fix")}),
        {QStringLiteral("varnel-tool checksum: \"%1\": size 0x8000 is too small to hold an internal "
                        "header at 0xFFC0")
             .arg(image.path())});
    QCOMPARE(image.changedOffsets(), QList<qint64>());
  }

  // --- encode and decode

  void textCommands_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("out");
    QTest::newRow("argument") << QStringList{"encode", "Hello, world."} << QByteArray()
                              << "<A7><84><82><E9><EF><D0><38><C5><BD><E8>\n";
    QTest::newRow("kept characters") << QStringList{"encode", "Hi (a) 5"} << QByteArray()
                                     << "<A7><C2><EF>(<BA>)<EF><D9>\n";
    QTest::newRow("line feed is the game's CR LF")
        << QStringList{"encode", "x\ny\n z"} << QByteArray() << "<D1><05><D2><06><D3>\n";
    QTest::newRow("CR LF stays one break")
        << QStringList{"encode", "x\r\ny"} << QByteArray() << "<D1><05><D2>\n";
    QTest::newRow("standard input, last line end dropped")
        << QStringList{"encode"} << QByteArray("Chrono and Frog\n") << "<13><EF><4B><EF><17>\n";
    QTest::newRow("standard input with CR LF")
        << QStringList{"encode"} << QByteArray("x\r\ny\r\n") << "<D1><05><D2>\n";
    QTest::newRow("an empty line at the end stays")
        << QStringList{"encode"} << QByteArray("x\n\n") << "<D1><05>\n";
    QTest::newRow("byte-order mark") << QStringList{"encode"} << QByteArray("\xEF\xBB\xBFHi!")
                                     << "<A7><C2><DE>\n";
    QTest::newRow("UTF-8") << QStringList{"encode"} << QByteArray("caf\xC3\xA9")
                           << QString::fromUtf8("<45><BF>\xC3\xA9\n");
    QTest::newRow("nothing") << QStringList{"encode", ""} << QByteArray() << "\n";
    QTest::newRow("hex") << QStringList{"encode", "--hex", "Chrono and Frog"} << QByteArray()
                         << "13 EF 4B EF 17\n";
    QTest::newRow("hex, quotes and breaks")
        << QStringList{"encode", "--hex"} << QByteArray("\"Hi!\"\n \"Go.\"\n")
        << "E1 A7 C2 DE E2 06 E1 A6 C8 E8 E2\n";
    QTest::newRow("hex of nothing") << QStringList{"encode", "--hex", ""} << QByteArray() << "\n";
    QTest::newRow("tokens") << QStringList{"decode", "<A7><84><82><E9><EF><D0><38><C5><BD><E8>"}
                            << QByteArray() << "Hello, world.\n";
    QTest::newRow("hex pairs") << QStringList{"decode", "13 EF 4B EF 17"} << QByteArray()
                               << "Chrono and Frog\n";
    QTest::newRow("breaks as LF") << QStringList{"decode"} << QByteArray("<D1><05><D2><06><D3>\n")
                                  << "x\ny\n z\n";
    QTest::newRow("hex dump over lines")
        << QStringList{"decode"} << QByteArray("A7 C2 DE 05\r\nA6 C8 E8\r\n") << "Hi!\nGo.\n";
    QTest::newRow("kept characters") << QStringList{"decode", "<A7><C2><EF>(<BA>)<EF><D9>"} << QByteArray()
                                     << "Hi (a) 5\n";
  }
  void textCommands() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, out);
    const Outcome o = Run(arguments, input);
    QCOMPARE(o.code, int(kSuccess));
    QCOMPARE(o.out, out);
    QVERIFY(o.err.isEmpty());
  }

  void encodeRefuses_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("line");
    QTest::newRow("hex: parenthesis")
        << QStringList{"encode", "--hex", "Hi (a)"} << QByteArray()
        << "varnel-tool encode: column 4: '(' has no byte in the game's text; no rule converts it";
    QTest::newRow("hex: second line")
        << QStringList{"encode", "--hex"} << QByteArray("Hi!\nHo; ho\n")
        << "varnel-tool encode: line 2, column 3: ';' has no byte in the game's "
           "text; no rule converts it";
    QTest::newRow("hex: a typed '<'")
        << QStringList{"encode", "--hex", "a<13>"} << QByteArray()
        << "varnel-tool encode: column 2: '<' has no byte in the game's text; no "
           "rule converts it";
    QTest::newRow("hex: tab")
        << QStringList{"encode", "--hex", "a\tb"} << QByteArray()
        << "varnel-tool encode: column 2: U+0009 has no byte in the game's text; no rule "
           "converts it";
    QTest::newRow("hex: lone CR")
        << QStringList{"encode", "--hex", "a\rb"} << QByteArray()
        << "varnel-tool encode: column 2: U+000D has no byte in the game's text; no "
           "rule converts it";
    QTest::newRow("hex: accented letter")
        << QStringList{"encode", "--hex"} << QByteArray("caf\xC3\xA9")
        << QString::fromUtf8(
               "varnel-tool encode: column 4: '\xC3\xA9' has no byte in the game's text; no rule "
               "converts it");
    QTest::newRow("not UTF-8") << QStringList{"encode"} << QByteArray("caf\xE9\n")
                               << "varnel-tool encode: standard input is not UTF-8 text";
  }
  void encodeRefuses() {
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, line);
    VerifyRefused(Run(arguments, input), {line});
  }

  // --- decode

  void decodeKeepsAndNamesUnknownBytes() {
    const Outcome o = Run({QStringLiteral("decode")}, QByteArray("A7 C2 00\nE0 DE\n"));
    QCOMPARE(o.code, int(kSuccess));
    QCOMPARE(o.out, QStringLiteral("Hi<00><E0>!\n"));
    QCOMPARE(o.errLines(),
             (QStringList{"varnel-tool decode: line 1, column 7: byte 0x00 has no English text; kept "
                          "as <00>",
                          "varnel-tool decode: line 2, column 1: byte 0xE0 has no English text; kept "
                          "as <E0>"}));
    // Encoding the decoded text gives the same bytes back.
    QCOMPARE(Run({QStringLiteral("encode"), QStringLiteral("--"), QStringLiteral("Hi<00><E0>!")}).out,
             QStringLiteral("<A7><C2><00><E0><DE>\n"));
  }

  void decodeRefusesListingEveryProblem() {
    VerifyRefused(
        Run({QStringLiteral("decode"), QStringLiteral("<A7><1G> DE <C2><5")}),
        (QStringList{"varnel-tool decode: column 5: '<1G>' is not a token like <A7>",
                     "varnel-tool decode: column 10: 'DE' stands outside the tokens, where the encoder never "
                     "leaves it",
                     "varnel-tool decode: column 17: '<5' is not a token like <A7>"}));
  }

  void decodeListsAScreenfulOfProblems() {
    QByteArray garbage;
    for (int i = 0; i < 500; ++i) garbage += "zz ";
    const Outcome o = Run({QStringLiteral("decode")}, garbage);
    QCOMPARE(o.code, int(kBadInput));
    QVERIFY(o.out.isEmpty());
    const QStringList lines = o.errLines();
    QCOMPARE(lines.size(), 21);
    QCOMPARE(lines.first(),
             QStringLiteral(
                 "varnel-tool decode: column 1: 'z' is neither a hex digit nor part of a token like <A7>"));
    QCOMPARE(lines.last(), QStringLiteral("varnel-tool decode: and 480 more like these"));
  }

  // A long input of nothing but problems, or of bytes with no text: the
  // first screenful named where it stands, the rest counted.
  void decodeOfLongRuns_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("twentieth");
    QTest::addColumn<QString>("last");
    QTest::newRow("a run of '<'") << QByteArray(50000, '<') << int(kBadInput)
                                  << "varnel-tool decode: column 1: '<' is not a token like <A7>"
                                  << "varnel-tool decode: column 20: '<' is not a token like <A7>"
                                  << "varnel-tool decode: and 49980 more like these";
    QByteArray unknown;
    for (int i = 0; i < 30000; ++i) unknown += i % 1000 == 999 ? "00\n" : "00 ";
    QTest::newRow("bytes with no text, over lines")
        << unknown << int(kSuccess)
        << "varnel-tool decode: line 1, column 1: byte 0x00 has no English text; kept as <00>"
        << "varnel-tool decode: line 1, column 58: byte 0x00 has no English text; kept as <00>"
        << "varnel-tool decode: and 29980 more like these";
  }
  void decodeOfLongRuns() {
    QFETCH(QByteArray, input);
    QFETCH(int, code);
    QFETCH(QString, first);
    QFETCH(QString, twentieth);
    QFETCH(QString, last);
    const Outcome o = Run({QStringLiteral("decode")}, input);
    QCOMPARE(o.code, code);
    const QStringList lines = o.errLines();
    QCOMPARE(lines.size(), 21);
    QCOMPARE(lines[0], first);
    QCOMPARE(lines[19], twentieth);
    QCOMPARE(lines[20], last);
  }

  void encodeThenDecodeGivesTheTextBack_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("sentence") << "Magus took the Epoch to the end of time.";
    QTest::newRow("quotes and lines") << "\"Wait,\" she said.\n \"Don't go.\"\nOK...";
    QTest::newRow("capitals and digits") << "ABCDEF GHIJ 0123456789";
    QTest::newRow("empty lines") << "one\n\n\ntwo";
  }
  void encodeThenDecodeGivesTheTextBack() {
    QFETCH(QString, text);
    for (const QStringList& flags : {QStringList(), QStringList{"--hex"}}) {
      const Outcome encoded = Run(QStringList{"encode"} + flags, text.toUtf8() + '\n');
      QCOMPARE(encoded.code, int(kSuccess));
      const Outcome decoded = Run({QStringLiteral("decode")}, encoded.out.toUtf8());
      QCOMPARE(decoded.code, int(kSuccess));
      QCOMPARE(decoded.out, text + u'\n');
    }
  }

  // A change cut short after its journal and one of two runs: the commands
  // that only read refuse the image and touch nothing; recover puts it back.
  void anInterruptedChangeIsRefusedThenRecovered() {
    SyntheticImage image;
    const pid_t child = ::fork();
    if (child == 0) {
      KillAfterWriteStepForTesting(2);
      (void)WithRomImage(image.file(), RomOffset(0xC8000), [](RomImage& rom) {
        WriteRomByte(rom, RomOffset(0xC4900), 1);
        WriteRomByte(rom, RomOffset(0xC5000), 1);
      });
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    QVERIFY(WIFSIGNALED(status));
    const QByteArray torn = image.contents();
    QCOMPARE(image.changedOffsets().size(), 1);
    const QString journal = JournalPathFor(image.path());
    const QString refusal =
        QStringLiteral(
            "\"%1\" has a journal beside it (\"%2\"): a change to it was interrupted. Nothing "
            "was read; 'varnel-tool recover' or opening it in an editor undoes the change.")
            .arg(image.path(), journal);
    const QString other = image.folder() + QStringLiteral("/other.smc");
    QVERIFY(QFile::copy(image.path(), other));
    for (const QStringList& words :
         {QStringList{QStringLiteral("info"), image.path()},
          QStringList{QStringLiteral("checksum"), image.path()},
          QStringList{QStringLiteral("export"), image.path(), QStringLiteral("money")},
          QStringList{QStringLiteral("diff"), other, image.path()}}) {
      const Outcome o = Run(words);
      QCOMPARE(o.code, 2);
      QCOMPARE(o.errLines(), QStringList{QStringLiteral("varnel-tool %1: ").arg(words[0]) + refusal});
      QCOMPARE(image.contents(), torn);
      QVERIFY(QFile::exists(journal));
    }
    Outcome o = Run({QStringLiteral("recover"), image.path()});
    QCOMPARE(o.code, 0);
    QCOMPARE(o.outLines(),
             QStringList{
                 QStringLiteral("An interrupted change to \"%1\" was undone: 2 bytes.").arg(image.path())});
    QCOMPARE(image.contents(), image.original());
    QVERIFY(!QFile::exists(journal));
    o = Run({QStringLiteral("recover"), image.path()});
    QCOMPARE(o.code, 0);
    QCOMPARE(o.outLines(),
             QStringList{QStringLiteral("%1: no interrupted change, nothing to undo").arg(image.path())});
  }

  // A file at the journal's name that is not to be trusted (another user's,
  // one others may write, a link) or no journal at all is left as it is by
  // every command: writers refuse, with no backup made; readers refuse
  // unless it is plainly no journal (a regular file, not a link).
  void aJournalNotToBeUsedSurvivesEveryCommand_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("said");
    QTest::newRow("owned by another user")
        << QStringLiteral("other user") << QStringLiteral("was left by another user");
    QTest::newRow("group-writable") << QStringLiteral("group")
                                    << QStringLiteral("may be written by other users");
    QTest::newRow("world-writable") << QStringLiteral("world")
                                    << QStringLiteral("may be written by other users");
    QTest::newRow("a symbolic link") << QStringLiteral("link") << QStringLiteral("is a symbolic link");
    QTest::newRow("notes") << QStringLiteral("notes") << QStringLiteral("is no journal of this suite");
  }
  void aJournalNotToBeUsedSurvivesEveryCommand() {
    QFETCH(QString, kind);
    QFETCH(QString, said);
    SyntheticImage image;
    const QString journal = JournalPathFor(image.path());
    const QByteArray name = QFile::encodeName(journal);
    const QByteArray notes = "notes\n";
    if (kind == QStringLiteral("link")) {
      const QString target = image.folder() + QStringLiteral("/notes.txt");
      QFile file(target);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(notes);
      file.close();
      QVERIFY(QFile::link(target, journal));
    } else {
      QFile file(journal);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(notes);
      file.close();
    }
    if (kind == QStringLiteral("other user")) {
      if (::geteuid() != 0) QSKIP("giving a file to another user takes root");
      QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
    }
    if (kind == QStringLiteral("group")) QCOMPARE(::chmod(name.constData(), 0664), 0);
    if (kind == QStringLiteral("world")) QCOMPARE(::chmod(name.constData(), 0646), 0);
    struct stat was {};
    QCOMPARE(::lstat(name.constData(), &was), 0);
    const QString csv = image.folder() + QStringLiteral("/hp.csv");
    QFile sheet(csv);
    QVERIFY(sheet.open(QIODevice::WriteOnly));
    sheet.write("index,hp\n7,4601\n");
    sheet.close();
    struct Case {
      QStringList words;
      bool writes;
    };
    const QList<Case> cases = {
        {{QStringLiteral("recover"), image.path()}, true},
        {{QStringLiteral("import"), image.path(), csv}, true},
        {{QStringLiteral("checksum"), QStringLiteral("--fix"), image.path()}, true},
        {{QStringLiteral("info"), image.path()}, false},
        {{QStringLiteral("export"), image.path(), QStringLiteral("money")}, false},
    };
    for (const Case& c : cases) {
      const Outcome o = Run(c.words);
      // Notes in a regular file say nothing of the image, whoever owns them.
      const bool reads = !c.writes && kind != QStringLiteral("link");
      QVERIFY2(o.code == (reads ? 0 : 2), qPrintable(c.words.join(' ') + QStringLiteral(": ") + o.err));
      if (c.writes) QVERIFY2(o.err.contains(said), qPrintable(o.err));
      QCOMPARE(image.changedOffsets(), QList<qint64>{});
      QVERIFY(!QFile::exists(image.path() + QStringLiteral(".bak")));
      struct stat now {};
      QCOMPARE(::lstat(name.constData(), &now), 0);
      QCOMPARE(now.st_ino, was.st_ino);
      QCOMPARE(now.st_mode, was.st_mode);
      QCOMPARE(now.st_uid, was.st_uid);
      QFile left(journal);
      QVERIFY(left.open(QIODevice::ReadOnly));
      QCOMPARE(left.readAll(), notes);
    }
  }
};

QTEST_GUILESS_MAIN(TestToolCommands)
#include "tst_tool_commands.moc"
