// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Files that are no regular file where varnel-tool writes (-o) or reads a
// patch, the built program run as users run it: a device, a FIFO or a
// socket stays what it was, a FIFO nobody reads or writes makes no command
// wait past its deadline, and nothing lands on or beside the images.
#include "fifo_ends.h"
#include "synthetic_image.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using namespace varnel;
using namespace varnel::testing;

namespace {

struct Finished {
  int code = -1;  // -1: killed at the deadline, or never started
  QByteArray out;
  QByteArray err;
  qint64 milliseconds = 0;
};

// Runs varnel-tool, killed when it outlives the deadline.
Finished RunTool(const QStringList& arguments) {
  QProcess process;
  QElapsedTimer timer;
  timer.start();
  process.start(QStringLiteral(VARNEL_TOOL_PATH), arguments);
  if (!process.waitForStarted()) return {};
  process.closeWriteChannel();
  Finished finished;
  if (!process.waitForFinished(kFifoDeadlineMs) || process.exitStatus() != QProcess::NormalExit) {
    process.kill();
    process.waitForFinished();
  } else {
    finished.code = process.exitCode();
  }
  finished.out = process.readAllStandardOutput();
  finished.err = process.readAllStandardError();
  finished.milliseconds = timer.elapsed();
  return finished;
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

// Where a run's standard input comes from.
enum class Input { Terminal, SilentPipe, Patch };

// Runs varnel-tool with standard input from `input`: the terminal end of
// a new pseudo-terminal, a pipe kept open that sends nothing, or a pipe
// that sends `patch` and ends.
Finished RunToolWithInput(const QStringList& arguments, Input input, const QByteArray& patch) {
  QProcess process;
  int held = -1;
  if (input == Input::Terminal) {
    held = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (held < 0 || ::grantpt(held) != 0 || ::unlockpt(held) != 0) return {};
    process.setStandardInputFile(QString::fromLocal8Bit(::ptsname(held)));
  }
  QElapsedTimer timer;
  timer.start();
  process.start(QStringLiteral(VARNEL_TOOL_PATH), arguments);
  Finished finished;
  if (process.waitForStarted()) {
    if (input == Input::Patch) {
      process.write(patch);
      process.closeWriteChannel();
    }
    if (process.waitForFinished(kFifoDeadlineMs) && process.exitStatus() == QProcess::NormalExit) {
      finished.code = process.exitCode();
    } else {
      process.kill();
      process.waitForFinished();
    }
  }
  finished.out = process.readAllStandardOutput();
  finished.err = process.readAllStandardError();
  finished.milliseconds = timer.elapsed();
  if (held >= 0) ::close(held);
  return finished;
}

// What -o names, made in the row's own folder.
enum class NonRegular {
  CharDevice,
  Terminal,
  FifoWithReader,
  FifoWithoutReader,
  BlockDevice,
  Socket,
  Folder
};

// A character device with /dev/null's numbers: what reaches it is dropped.
const dev_t kNullDevice = makedev(1, 3);
// A block device of a number Linux keeps for local use: should anything
// open it, no disk is behind it.
const dev_t kNoDisk = makedev(240, 0);

// A link at `name` to the terminal end of a new pseudo-terminal, whose
// other end `held` keeps open (a copy of its device node would not reach
// it: a terminal is found through the file system that holds it).
int MakeTerminal(const QByteArray& name, int& held) {
  held = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (held < 0 || ::grantpt(held) != 0 || ::unlockpt(held) != 0) return -1;
  return ::symlink(::ptsname(held), name.constData());
}

// Makes `kind` at `path`, keeping in `held` what must stay open while it
// is used; an empty text when done, or why not.
QString MakeNonRegular(NonRegular kind, const QString& path, int& held) {
  const QByteArray name = QFile::encodeName(path);
  int made = 0;
  switch (kind) {
    case NonRegular::CharDevice: made = ::mknod(name.constData(), S_IFCHR | 0600, kNullDevice); break;
    case NonRegular::Terminal: made = MakeTerminal(name, held); break;
    case NonRegular::BlockDevice: made = ::mknod(name.constData(), S_IFBLK | 0600, kNoDisk); break;
    case NonRegular::FifoWithReader:
    case NonRegular::FifoWithoutReader: made = ::mkfifo(name.constData(), 0600); break;
    case NonRegular::Folder: made = ::mkdir(name.constData(), 0700); break;
    case NonRegular::Socket: {
      held = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
      made = ::bind(held, reinterpret_cast<const sockaddr*>(&address), sizeof address);
      break;
    }
  }
  return made == 0 ? QString() : QString::fromLocal8Bit(std::strerror(errno));
}

bool IsDevice(NonRegular kind) { return kind == NonRegular::CharDevice || kind == NonRegular::BlockDevice; }

// What a refusal of `kind` says it is.
QByteArray RefusalWords(NonRegular kind) {
  switch (kind) {
    case NonRegular::Terminal: return "is a terminal";
    case NonRegular::FifoWithoutReader: return "is a FIFO that no program reads";
    case NonRegular::BlockDevice: return "is a block device";
    case NonRegular::Socket: return "is a socket";
    case NonRegular::Folder: return "is a folder";
    case NonRegular::CharDevice:
    case NonRegular::FifoWithReader: break;
  }
  return "nothing: it is written";
}

// The type and device number a file that is not regular has, not following a link.
struct Identity {
  mode_t type = 0;
  dev_t device = 0;
  bool operator==(const Identity&) const = default;
};
Identity IdentityOf(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return {};
  return {mode_t(st.st_mode & S_IFMT), S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode) ? st.st_rdev : dev_t(0)};
}

QStringList Entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Name);
}

}  // namespace

Q_DECLARE_METATYPE(NonRegular)
Q_DECLARE_METATYPE(Input)

class TestToolNonRegularFiles : public QObject {
  Q_OBJECT

  QTemporaryDir inputs_;
  QByteArray image_;
  QByteArray modified_;
  QString input(const QString& name) const { return inputs_.filePath(name); }

  // `words` with the inputs' names made whole and @OUT replaced by `output`.
  QStringList commandLine(const QStringList& words, const QString& output) const {
    QStringList line;
    for (const QString& word : words) {
      if (word == u"@OUT")
        line << output;
      else
        line << (word.contains(u'.') ? input(word) : word);
    }
    return line;
  }

  // What the command writes to a regular file.
  QByteArray expectedBytes(const QStringList& words) {
    const QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("reference"));
    const Finished made = RunTool(commandLine(words, output));
    if (made.code != 0) qWarning("%s", made.err.constData());
    return ReadAll(output);
  }

  // The inputs as they were, and nothing beside them.
  void checkInputsUntouched() {
    QCOMPARE(ReadAll(input(QStringLiteral("game.smc"))), image_);
    QCOMPARE(ReadAll(input(QStringLiteral("modified.smc"))), modified_);
    QCOMPARE(Entries(inputs_.path()), (QStringList{"game.smc", "hack.bps", "modified.smc", "plain.sfc"}));
  }

  static void addCommands(const char* what, const QVariant& kind) {
    const struct {
      const char* name;
      QStringList words;
    } commands[] = {
        {"header --strip", {"header", "--strip", "game.smc", "-o", "@OUT"}},
        {"header --add", {"header", "--add", "plain.sfc", "-o", "@OUT"}},
        {"patch create", {"patch", "create", "game.smc", "modified.smc", "-o", "@OUT"}},
        {"patch apply", {"patch", "apply", "hack.bps", "game.smc", "-o", "@OUT"}},
        {"export", {"export", "game.smc", "money", "-o", "@OUT"}},
    };
    for (const auto& [name, words] : commands) {
      for (const bool link : {false, true}) {
        QTest::addRow("%s, %s%s", name, what, link ? " through a link" : "")
            << words << kind.value<NonRegular>() << link;
      }
    }
  }

 private slots:
  void initTestCase() {
    QVERIFY(inputs_.isValid());
    // A FIFO writer let go without a reader must not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    image_ = PatternBytes(kSyntheticImageSize);
    modified_ = image_;
    modified_[0x300200] = char(~modified_[0x300200]);
    WriteAll(input(QStringLiteral("game.smc")), image_);
    WriteAll(input(QStringLiteral("plain.sfc")), image_.mid(0x200));
    WriteAll(input(QStringLiteral("modified.smc")), modified_);
    const Finished made = RunTool({QStringLiteral("patch"), QStringLiteral("create"),
                                   input(QStringLiteral("game.smc")), input(QStringLiteral("modified.smc")),
                                   QStringLiteral("-o"), input(QStringLiteral("hack.bps"))});
    QVERIFY2(made.code == 0, made.err.constData());
  }

  void nonRegularOutput_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<NonRegular>("kind");
    QTest::addColumn<bool>("link");
    addCommands("a character device", QVariant::fromValue(NonRegular::CharDevice));
    addCommands("a FIFO with a reader", QVariant::fromValue(NonRegular::FifoWithReader));
    addCommands("a FIFO without a reader", QVariant::fromValue(NonRegular::FifoWithoutReader));
    addCommands("a block device", QVariant::fromValue(NonRegular::BlockDevice));
    addCommands("a socket", QVariant::fromValue(NonRegular::Socket));
    addCommands("a terminal", QVariant::fromValue(NonRegular::Terminal));
    QTest::newRow("header --strip, a folder")
        << QStringList{"header", "--strip", "game.smc", "-o", "@OUT"} << NonRegular::Folder << false;
    QTest::newRow("patch create, a folder through a link")
        << QStringList{"patch", "create", "game.smc", "modified.smc", "-o", "@OUT"} << NonRegular::Folder
        << true;
    QTest::newRow("patch apply, a folder")
        << QStringList{"patch", "apply", "hack.bps", "game.smc", "-o", "@OUT"} << NonRegular::Folder << false;
  }

  // A character device and a FIFO that a program reads are written into;
  // the rest is refused, one line, exit 2. Each stays what it was, and a
  // link to it stays that link.
  void nonRegularOutput() {
    QFETCH(QStringList, words);
    QFETCH(NonRegular, kind);
    QFETCH(bool, link);
    const QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target"));
    int held = -1;
    const QString notMade = MakeNonRegular(kind, target, held);
    if (!notMade.isEmpty() && IsDevice(kind))
      QSKIP(qPrintable(QStringLiteral("mknod is not permitted here: %1").arg(notMade)));
    QVERIFY2(notMade.isEmpty(), qPrintable(notMade));
    const QString linkPath = dir.filePath(QStringLiteral("link"));
    if (link) QVERIFY(QFile::link(target, linkPath));
    const Identity before = IdentityOf(target);
    const QByteArray expected = kind == NonRegular::FifoWithReader ? expectedBytes(words) : QByteArray();

    std::optional<FifoReader> reader;
    if (kind == NonRegular::FifoWithReader) QVERIFY(reader.emplace(target).isOpen());
    const Finished f = RunTool(commandLine(words, link ? linkPath : target));
    const QByteArray read = reader ? reader->finish() : QByteArray();
    if (held >= 0) ::close(held);

    QVERIFY2(f.code != -1, "the command did not end by its deadline");
    // Text may go to a terminal; an image or a patch not.
    const bool written = kind == NonRegular::CharDevice || kind == NonRegular::FifoWithReader ||
                         (kind == NonRegular::Terminal && words.first() == u"export");
    QVERIFY2(f.code == (written ? 0 : 2), f.err.constData());
    QCOMPARE(f.err.count('\n'), written ? 0 : 1);
    if (!written) QVERIFY2(f.err.contains(RefusalWords(kind)), f.err.constData());
    if (kind == NonRegular::FifoWithReader) QCOMPARE(read, expected);
    QCOMPARE(IdentityOf(target), before);
    if (link) QCOMPARE(QFileInfo(linkPath).symLinkTarget(), target);
    QCOMPARE(Entries(dir.path()), link ? (QStringList{"link", "target"}) : QStringList{"target"});
    checkInputsUntouched();
  }

  void throughALinkToAFile_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("dangling");
    for (const bool dangling : {false, true}) {
      const char* how = dangling ? "a dangling link" : "a link to a file";
      QTest::addRow("header --strip, %s", how)
          << QStringList{"header", "--strip", "game.smc", "-o", "@OUT"} << dangling;
      QTest::addRow("patch create, %s", how)
          << QStringList{"patch", "create", "game.smc", "modified.smc", "-o", "@OUT"} << dangling;
      QTest::addRow("patch apply, %s", how)
          << QStringList{"patch", "apply", "hack.bps", "game.smc", "-o", "@OUT"} << dangling;
      QTest::addRow("export, %s", how)
          << QStringList{"export", "game.smc", "money", "-o", "@OUT"} << dangling;
    }
  }

  // The link stays a link; the file it names gets the bytes, made when it
  // was not there, as a shell's > makes it.
  void throughALinkToAFile() {
    QFETCH(QStringList, words);
    QFETCH(bool, dangling);
    const QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target"));
    const QString linkPath = dir.filePath(QStringLiteral("link"));
    if (!dangling) WriteAll(target, "old");
    QVERIFY(QFile::link(target, linkPath));
    const QByteArray expected = expectedBytes(words);
    const Finished f = RunTool(commandLine(words, linkPath));
    QVERIFY2(f.code == 0, f.err.constData());
    QVERIFY(QFileInfo(linkPath).isSymLink());
    QCOMPARE(QFileInfo(linkPath).symLinkTarget(), target);
    QCOMPARE(ReadAll(target), expected);
    QCOMPARE(Entries(dir.path()), (QStringList{"link", "target"}));
    checkInputsUntouched();
  }

  void toStandardOutputByName_data() {
    QTest::addColumn<QStringList>("words");
    QTest::newRow("header --strip") << QStringList{"header", "--strip", "game.smc", "-o", "@OUT"};
    QTest::newRow("patch create") << QStringList{"patch", "create", "game.smc", "modified.smc", "-o", "@OUT"};
    QTest::newRow("patch apply") << QStringList{"patch", "apply", "hack.bps", "game.smc", "-o", "@OUT"};
    QTest::newRow("export") << QStringList{"export", "game.smc", "money", "-o", "@OUT"};
  }

  // /dev/stdout, a pipe here, gets exactly the bytes: the line that would
  // report them is left out. "-" stays refused for an image or a patch.
  void toStandardOutputByName() {
    QFETCH(QStringList, words);
    const QByteArray expected = expectedBytes(words);
    QVERIFY(!expected.isEmpty());
    const Finished f = RunTool(commandLine(words, QStringLiteral("/dev/stdout")));
    QVERIFY2(f.code == 0, f.err.constData());
    QCOMPARE(f.out, expected);
    QVERIFY(f.err.isEmpty());
    if (words.first() == u"export") return;
    const Finished dash = RunTool(commandLine(words, QStringLiteral("-")));
    QCOMPARE(dash.code, 2);
    QVERIFY2(dash.err.contains("give -o a file"), dash.err.constData());
    QVERIFY(dash.out.isEmpty());
    checkInputsUntouched();
  }

  void exportIntoAFolderWithNonRegularFiles_data() {
    QTest::addColumn<QStringList>("tables");
    QTest::addColumn<NonRegular>("kind");
    QTest::addColumn<int>("code");
    const QStringList all;
    const QStringList money{QStringLiteral("money")};
    QTest::newRow("every table, a FIFO with a reader") << all << NonRegular::FifoWithReader << 2;
    QTest::newRow("every table, a character device") << all << NonRegular::CharDevice << 2;
    QTest::newRow("every table, a block device") << all << NonRegular::BlockDevice << 2;
    QTest::newRow("one table, a FIFO with a reader") << money << NonRegular::FifoWithReader << 0;
    QTest::newRow("one table, a FIFO without a reader") << money << NonRegular::FifoWithoutReader << 2;
    QTest::newRow("one table, a block device") << money << NonRegular::BlockDevice << 2;
  }

  // Several tables are written all or nothing, so one target that is not
  // a regular file refuses the lot before any is opened; one table goes
  // into a stream as -o FILE would.
  void exportIntoAFolderWithNonRegularFiles() {
    QFETCH(QStringList, tables);
    QFETCH(NonRegular, kind);
    QFETCH(int, code);
    const QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("money.csv"));
    int held = -1;
    const QString notMade = MakeNonRegular(kind, target, held);
    if (!notMade.isEmpty() && IsDevice(kind))
      QSKIP(qPrintable(QStringLiteral("mknod is not permitted here: %1").arg(notMade)));
    QVERIFY2(notMade.isEmpty(), qPrintable(notMade));
    const Identity before = IdentityOf(target);
    const QStringList words = QStringList{"export", "game.smc"} + tables + QStringList{"-o", "@OUT"};

    std::optional<FifoReader> reader;
    if (kind == NonRegular::FifoWithReader) QVERIFY(reader.emplace(target).isOpen());
    const Finished f = RunTool(commandLine(words, dir.path()));
    const QByteArray read = reader ? reader->finish() : QByteArray();

    QVERIFY2(f.code == code, f.err.constData());
    QCOMPARE(f.err.count('\n'), code == 0 ? 0 : 1);
    if (code == 0) QCOMPARE(read, expectedBytes(words));
    if (code != 0) QVERIFY(read.isEmpty());
    QCOMPARE(IdentityOf(target), before);
    QCOMPARE(Entries(dir.path()), QStringList{"money.csv"});
    checkInputsUntouched();
  }

  void patchFromAStream_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<bool>("writer");
    QTest::addColumn<int>("code");
    const QStringList show{"patch", "show", "@PATCH", "game.smc"};
    const QStringList apply{"patch", "apply", "@PATCH", "game.smc", "-o", "@OUT"};
    QTest::newRow("show, a FIFO without a writer") << show << false << 2;
    QTest::newRow("apply, a FIFO without a writer") << apply << false << 2;
    QTest::newRow("apply in place, a FIFO without a writer")
        << QStringList{"patch", "apply", "@PATCH", "game.smc", "--in-place"} << false << 2;
    QTest::newRow("show, a FIFO with a writer") << show << true << 1;
    QTest::newRow("apply, a FIFO with a writer") << apply << true << 0;
    // diff looks into no stream for a patch: an image is a file.
    QTest::newRow("diff, a FIFO without a writer") << QStringList{"diff", "game.smc", "@PATCH"} << false << 2;
  }

  // A FIFO is read as a patch file is, and one that sends nothing is given
  // up after a few seconds, one line, exit 2, nothing written.
  void patchFromAStream() {
    QFETCH(QStringList, words);
    QFETCH(bool, writer);
    QFETCH(int, code);
    const QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("hack.bps"));
    const QString output = dir.filePath(QStringLiteral("output.smc"));
    QVERIFY(MakeFifo(fifo));
    QStringList line = commandLine(words, output);
    line.replaceInStrings(QStringLiteral("@PATCH"), fifo);
    const QStringList fromFile =
        commandLine(words, output)
            .replaceInStrings(QStringLiteral("@PATCH"), input(QStringLiteral("hack.bps")));
    const Finished expected = writer ? RunTool(fromFile) : Finished{};
    QFile::remove(output);

    Finished f;
    {
      std::optional<FifoWriter> giving;
      if (writer) giving.emplace(fifo, ReadAll(input(QStringLiteral("hack.bps"))));
      f = RunTool(line);
    }
    QVERIFY2(f.code == code, f.err.constData());
    QVERIFY(f.milliseconds < 10000);
    if (writer) {
      QVERIFY2(f.err.isEmpty(), f.err.constData());
      QCOMPARE(f.out, expected.out);
      if (words.contains(QStringLiteral("apply"))) QCOMPARE(ReadAll(output), modified_);
    } else {
      QCOMPARE(f.err.count('\n'), 1);
      QVERIFY(f.out.isEmpty());
      QVERIFY(!QFile::exists(output));
    }
    QCOMPARE(IdentityOf(fifo).type, mode_t(S_IFIFO));
    checkInputsUntouched();
  }

  void patchFromStandardInput_data() {
    QTest::addColumn<Input>("from");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("says");
    QTest::newRow("a pipe with the patch") << Input::Patch << 0 << QByteArray();
    QTest::newRow("a terminal") << Input::Terminal << 2 << QByteArray("standard input: it is a terminal");
    QTest::newRow("a pipe that sends nothing")
        << Input::SilentPipe << 2 << QByteArray("standard input: nothing came from it for 5 seconds");
  }

  // "-" as PATCH is standard input, read as a FIFO is: given up when it
  // sends nothing, and refused at once when it is a terminal, one line,
  // nothing written.
  void patchFromStandardInput() {
    QFETCH(Input, from);
    QFETCH(int, code);
    QFETCH(QByteArray, says);
    const QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("output.smc"));
    const Finished f =
        RunToolWithInput(commandLine({"patch", "apply", "-", "game.smc", "-o", "@OUT"}, output), from,
                         ReadAll(input(QStringLiteral("hack.bps"))));
    QVERIFY2(f.code == code, f.err.constData());
    QVERIFY(f.milliseconds < (from == Input::Terminal ? 3000 : 10000));
    if (code == 0) {
      QVERIFY2(f.err.isEmpty(), f.err.constData());
      QCOMPARE(ReadAll(output), modified_);
    } else {
      QCOMPARE(f.err.count('\n'), 1);
      QVERIFY2(f.err.contains(says), f.err.constData());
      QVERIFY(!QFile::exists(output));
    }
    checkInputsUntouched();
  }
};

QTEST_GUILESS_MAIN(TestToolNonRegularFiles)
#include "tst_tool_non_regular_files.moc"
