// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Which emulator plays an image: VARNEL_EMULATOR, then the setting, then
// the desktop's default unless it is one of the suite's editors, then the
// first known emulator on PATH; a command line's field codes; the setting.
#include "desktop_default.h"
#include "emulator_command.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace varnel;

namespace {

// A space, a semicolon and both kinds of quote check that the image path always stays a single
// argument.
const QString kImageName = QStringLiteral("my hack; \"v2\" 'x'.smc");
// A placeholder that the tests replace with the real image path before comparing, even inside a
// longer word.
const QString kImage = QStringLiteral("<image>");

// Missing folders are created first. A failed write stops the whole run with qFatal. The
// executable flag sets owner read, write and execute only.
void WriteFile(const QString& path, const QByteArray& bytes, bool executable = false) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) qFatal("cannot write a file");
  file.close();
  if (executable) file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace

// dir_ is one scratch folder for the whole run, and oldPath_ holds PATH so it can be put back at
// the end.
class TstEmulatorCommand : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  QByteArray oldPath_;

  QString at(const QString& name) const { return dir_.filePath(name); }
  // This lies under the XDG_CONFIG_HOME set in initTestCase, which is why theSettingIsKept can
  // compare it with EmulatorSetting::DefaultFile.
  QString settingsFile() const { return at(QStringLiteral("config/varnel/emulator.conf")); }

 private slots:
  // A scratch home: PATH holds only the scratch programs, and xdg-mime is a
  // stand-in that answers from a file of "type=entry" lines.
  void initTestCase() {
    QVERIFY(dir_.isValid());
    oldPath_ = qgetenv("PATH");
    // HOME and the XDG folders point into the scratch folder, so no real user or system
    // configuration or desktop entry is read.
    qputenv("HOME", at(QStringLiteral("home")).toUtf8());
    qputenv("XDG_CONFIG_HOME", at(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", at(QStringLiteral("data")).toUtf8());
    qputenv("XDG_DATA_DIRS", at(QStringLiteral("system")).toUtf8());
    // PATH holds only the scratch bin folder, so only programs written there are found.
    qputenv("PATH", at(QStringLiteral("bin")).toUtf8());
    // The script answers only "query default TYPE". It prints what follows "=" on lines of the
    // defaults file that begin with "TYPE=", and exits 1 for any other call.
    WriteFile(at(QStringLiteral("bin/xdg-mime")),
              QStringLiteral("#!/bin/sh\n"
                             "[ \"$1 $2\" = \"query default\" ] || exit 1\n"
                             "while IFS= read -r line; do\n"
                             "  case \"$line\" in \"$3=\"*) echo \"${line#*=}\";; esac\n"
                             "done < '%1'\n")
                  .arg(at(QStringLiteral("defaults")))
                  .toUtf8(),
              true);
  }
  // Only PATH is restored; the other variables stay pointed at the scratch folder, which is
  // removed with dir_.
  void cleanupTestCase() { qputenv("PATH", oldPath_); }

  void resolutionOrder_data() {
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("defaultEntry");  // the id xdg-mime names; its Exec is "<id stem> --go %f"
    QTest::addColumn<QStringList>("onPath");
    QTest::addColumn<QString>("program");  // empty: nothing found
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("source");

    // From the expected results, mednafen comes ahead of retroarch in the known order, and snes9x
    // ahead of both retroarch and bsnes.
    const QStringList all{QStringLiteral("retroarch"), QStringLiteral("mednafen")};
    QTest::newRow("environment first")
        << "envemu --full %f"
        << "setemu %f"
        << "snes9x-gtk.desktop" << all << "envemu" << QStringList{"--full", kImage} << "VARNEL_EMULATOR";
    // The quoted program keeps its space as one word. With no %f, the image is added as the last
    // argument.
    QTest::newRow("then the setting, image last without %f")
        << ""
        << "\"/opt/my emu/run\" -v"
        << "snes9x-gtk.desktop" << all << "/opt/my emu/run" << QStringList{"-v", kImage}
        << "the Emulator setting";
    // The Exec line comes from the snes9x-gtk entry written below. The program has no "bin/"
    // prefix, so it is compared as given.
    QTest::newRow("then the desktop's default")
        << ""
        << ""
        << "snes9x-gtk.desktop" << all << "snes9x-gtk" << QStringList{"--go", kImage}
        << "the desktop's default application, snes9x-gtk.desktop";
    // A default that is one of the suite's own editors is skipped, and resolution falls through to
    // PATH.
    QTest::newRow("an editor of the suite as default is passed over")
        << ""
        << ""
        << "org.example.varnel.Varnel.desktop" << all << "bin/mednafen" << QStringList{kImage} << "PATH";
    // gone.desktop has no entry file, so it is skipped as well.
    QTest::newRow("a default without an entry is passed over")
        << ""
        << ""
        << "gone.desktop" << all << "bin/mednafen" << QStringList{kImage} << "PATH";
    QTest::newRow("PATH in the known order")
        << ""
        << ""
        << "" << QStringList{"retroarch", "bsnes", "snes9x"} << "bin/snes9x" << QStringList{kImage} << "PATH";
    // Whitespace-only values for the variable and the setting behave as if they were unset.
    QTest::newRow("blank environment and setting count as unset")
        << "  "
        << " "
        << "" << QStringList{"retroarch"} << "bin/retroarch" << QStringList{kImage} << "PATH";
    // Nothing anywhere: resolution fails with EmulatorMissingText, which names both the
    // Emulator... menu item and VARNEL_EMULATOR.
    QTest::newRow("nothing found") << ""
                                   << ""
                                   << "" << QStringList{} << "" << QStringList{} << "";
    QTest::newRow("only an editor of the suite")
        << ""
        << ""
        << "org.example.varnel.Quillop.desktop" << QStringList{} << "" << QStringList{} << "";
  }
  void resolutionOrder() {
    QFETCH(QString, environment);
    QFETCH(QString, setting);
    QFETCH(QString, defaultEntry);
    QFETCH(QStringList, onPath);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, source);

    // Every known emulator is deleted first, so programs from one row never leak into the next.
    for (const QString& name : KnownEmulators()) QFile::remove(at(QStringLiteral("bin/") + name));
    for (const QString& name : onPath) WriteFile(at(QStringLiteral("bin/") + name), "#!/bin/sh\n", true);
    const QString image = at(kImageName);
    QByteArray defaults;
    // Each MIME type of the image gets a line, so whichever type is queried gets the same entry.
    // An empty entry gives "type=", and the script prints an empty line.
    for (const QString& type : ImageMimeTypes(image))
      defaults += (type + QLatin1Char('=') + defaultEntry + '\n').toUtf8();
    WriteFile(at(QStringLiteral("defaults")), defaults);
    // The entries: one of ours and an emulator's in the system's folder,
    // the user's own folder empty.
    QDir(at(QStringLiteral("system/applications"))).removeRecursively();
    WriteFile(at(QStringLiteral("system/applications/snes9x-gtk.desktop")),
              "[Desktop Entry]\nName=Snes9x\nExec=snes9x-gtk --go %f\n[Desktop Action x]\nExec=no\n");
    WriteFile(at(QStringLiteral("system/applications/org.example.varnel.Varnel.desktop")),
              "[Desktop Entry]\nExec=Varnel %f\n");
    WriteFile(at(QStringLiteral("system/applications/org.example.varnel.Quillop.desktop")),
              "[Desktop Entry]\nExec=Quillop %f\n");
    // The variable is set even when it is empty, since the rows treat a blank value as unset.
    qputenv("VARNEL_EMULATOR", environment.toUtf8());
    EmulatorSetting kept(settingsFile());
    kept.setCommandLine(setting);

    const Result<EmulatorCommand> found = ResolveEmulator(image, kept);
    // It is unset right after the lookup, so later tests do not see it.
    qunsetenv("VARNEL_EMULATOR");
    if (program.isEmpty()) {
      QVERIFY(!found.ok());
      QCOMPARE(found.message(), EmulatorMissingText());
      QVERIFY(found.message().contains(QLatin1String("Emulator...")));
      QVERIFY(found.message().contains(QLatin1String("VARNEL_EMULATOR")));
      return;
    }
    QVERIFY2(found.ok(), qPrintable(found.message()));
    // Programs found on PATH come back as full paths in the scratch bin folder; all other programs
    // are compared as written.
    QCOMPARE(found->program, program.startsWith(QLatin1String("bin/")) ? at(program) : program);
    arguments.replaceInStrings(kImage, image);
    QCOMPARE(found->arguments, arguments);
    QCOMPARE(found->source, source);
  }

  // The image is always one argument, whatever its name holds; the codes
  // for nothing go.
  void fieldCodes_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("%f") << "emu %f"
                        << "emu" << QStringList{kImage};
    // Each file or URL code, whether single or list, becomes the one image argument.
    QTest::newRow("%F %u %U") << "emu %F %u %U"
                              << "emu" << QStringList{kImage, kImage, kImage};
    QTest::newRow("inside a word") << "emu --rom=%f -x"
                                   << "emu" << QStringList{"--rom=" + kImage, "-x"};
    QTest::newRow("quoted %f") << "emu \"%f\""
                               << "emu" << QStringList{kImage};
    QTest::newRow("no code: the image last") << "emu -a"
                                             << "emu" << QStringList{"-a", kImage};
    // These codes expand to nothing. With no file code left, the image is added last.
    QTest::newRow("codes for nothing") << "emu %i %c %k -b"
                                       << "emu" << QStringList{"-b", kImage};
    // A doubled per cent sign becomes a single literal one.
    QTest::newRow("per cent") << "emu --speed=100%% %f"
                              << "emu" << QStringList{"--speed=100%", kImage};
    QTest::newRow("quoted program") << "\"/opt/an emu/run\" %f"
                                    << "/opt/an emu/run" << QStringList{kImage};
    // The line is split into words without a shell, so ";" and "rm" are passed as plain arguments.
    QTest::newRow("a shell's words are plain") << "emu ; rm -rf x"
                                               << "emu" << QStringList{";", "rm", "-rf", "x", kImage};
  }
  void fieldCodes() {
    QFETCH(QString, line);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    const QString image = at(kImageName);
    const Result<EmulatorCommand> command = CommandFromLine(line, image);
    QVERIFY(command.ok());
    QCOMPARE(command->program, program);
    arguments.replaceInStrings(kImage, image);
    QCOMPARE(command->arguments, arguments);
  }

  void aLineWithoutAProgramFails() {
    QVERIFY(!CommandFromLine(QString(), at(kImageName)).ok());
    // A quoted empty program counts as no program.
    QVERIFY(!CommandFromLine(QStringLiteral("\"\" %f"), at(kImageName)).ok());
    // A variable that holds no program fails and names the variable, instead of falling through to
    // the setting.
    qputenv("VARNEL_EMULATOR", "\"\"");
    const Result<EmulatorCommand> found = ResolveEmulator(at(kImageName), EmulatorSetting(settingsFile()));
    qunsetenv("VARNEL_EMULATOR");
    QVERIFY(!found.ok());
    QVERIFY(found.message().contains(QLatin1String("VARNEL_EMULATOR")));
  }

  // Kept for the next start of any program; empty clears it.
  void theSettingIsKept() {
    // Surrounding spaces are trimmed when the setting is kept.
    EmulatorSetting(settingsFile()).setCommandLine(QStringLiteral("  mednafen -fs 1 %f "));
    QCOMPARE(EmulatorSetting(settingsFile()).commandLine(), QStringLiteral("mednafen -fs 1 %f"));
    QCOMPARE(EmulatorSetting::DefaultFile(), settingsFile());
    // Setting an empty line clears it.
    EmulatorSetting(settingsFile()).setCommandLine(QString());
    QCOMPARE(EmulatorSetting(settingsFile()).commandLine(), QString());
  }

  void desktopEntries() {
    QVERIFY(IsSuiteEntry(QStringLiteral("org.example.varnel.Varnel_Char.desktop")));
    QVERIFY(!IsSuiteEntry(QStringLiteral("zsnes.desktop")));
    // The user's folder comes before the system's; key-file escapes undone.
    WriteFile(at(QStringLiteral("system/applications/both.desktop")), "[Desktop Entry]\nExec=system %f\n");
    // The user's entry shadows the system's. The comment line and the spaces around "=" are
    // ignored, and the key-file escape "\s" becomes a space.
    WriteFile(at(QStringLiteral("data/applications/both.desktop")),
              "# a comment\n[Desktop Entry]\nName=x\nExec = \"my\\semu\" %f\n");
    QCOMPARE(DesktopEntryExec(QStringLiteral("both.desktop")),
             std::optional(QStringLiteral("\"my emu\" %f")));
    QCOMPARE(DesktopEntryExec(QStringLiteral("missing.desktop")), std::nullopt);
    // The ".smc" name is what gives this MIME type.
    QVERIFY(ImageMimeTypes(at(kImageName)).contains(QStringLiteral("application/x-snes-rom")));
  }
};

// This runs without a GUI; only QObject slots and child processes are used.
QTEST_GUILESS_MAIN(TstEmulatorCommand)
#include "tst_emulator_command.moc"
