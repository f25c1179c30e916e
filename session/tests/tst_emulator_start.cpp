// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Starting the emulator: a change cut short is put back before it sees the
// image; the image's name is one argument whatever it holds; a command that
// cannot start says why.
#include "emulator_script.h"
#include "emulator_start.h"
#include "image_journal.h"
#include "kill_points.h"
#include "rom_image.h"
#include "synthetic_image.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace varnel;
using namespace varnel::testing;

namespace {

// kEnd is the bound passed to WithRomImage, and each kAt offset lies below it.
constexpr RomOffset kEnd(0xC8000);
constexpr std::uint32_t kAt[] = {0xC4900, 0xC4A00, 0xC5000};

Status WriteThree(const SyntheticImage& image) {
  return WithRomImage(image.file(), kEnd, [&](RomImage& rom) {
    // Each byte is inverted, so every write really changes the file and a partly written state can
    // be seen.
    for (const std::uint32_t at : kAt) WriteRomByte(rom, RomOffset(at), std::uint8_t(~image.byteAt(at)));
    rom.setFields(3);
  });
}

// The command goes through the same parser as a user's line. The script path is quoted and the
// image is given through %f.
EmulatorCommand ScriptFor(const EmulatorScript& script, const QString& imagePath) {
  Result<EmulatorCommand> command =
      CommandFromLine(QStringLiteral("\"%1\" %f").arg(script.path()), imagePath);
  if (!command.ok()) qFatal("no command");
  command->source = QStringLiteral("a test");
  return *command;
}

}  // namespace

class TstEmulatorStart : public QObject {
  Q_OBJECT
 private slots:
  // Killed at each step of a write: where a journal is left the emulator's
  // copy is the old image, or the new one when every byte was written,
  // never part of each.
  void aChangeCutShortIsPutBackFirst() {
    SyntheticImage image;
    QByteArray written = image.original();
    // `written` is the image as it should look once all three bytes are in.
    for (const std::uint32_t at : kAt) written[qsizetype(at)] = char(~image.byteAt(at));
    int torn = 0;
    // The first function is the write to cut short; the second runs after each step n, with
    // `killed` telling whether the write was stopped there.
    const int steps =
        ForEachKillPoint([&] { return WriteThree(image).ok(); },
                         [&](int n, bool killed) {
                           const bool journal = JournalExists(image.path());
                           const QByteArray before = image.contents();
                           // This counts the steps where a journal is left and the file already
                           // differs from the original: a write only partly on disk.
                           torn += journal && before != image.original() ? 1 : 0;
                           EmulatorScript script(0);
                           OpenImage open(image.file());
                           const Status started = StartEmulator(open, ScriptFor(script, image.path()));
                           QVERIFY2(started.ok(), qPrintable(started.message()));
                           QTRY_VERIFY_WITH_TIMEOUT(script.ran(), 4000);
                           // If every byte is already in the file the change counts as done;
                           // otherwise the emulator must see the old image.
                           const QByteArray settled = before == written ? written : image.original();
                           // Without a journal, the emulator's copy must be the file exactly as it
                           // was before the start.
                           QVERIFY2(script.copy() == (journal ? settled : before),
                                    qPrintable(QStringLiteral("step %1").arg(n)));
                           // Starting the emulator settles the journal and removes it.
                           QVERIFY(!JournalExists(image.path()));
                           // A killed step leaves a changed file, so it is put back before the
                           // next step.
                           if (killed) ResetFile(image.path(), image.original());
                         });
    QVERIFY(steps > 2);
    // At least one torn step must occur, or the test would never exercise the put-back path.
    QVERIFY(torn > 0);
  }

  // Spaces, quotes and a semicolon: one argument, and nothing runs them.
  void theImageIsOneArgument() {
    // The name holds spaces, a semicolon, quotes and a touch command that a shell would run.
    SyntheticImage image(kSyntheticImageSize, QStringLiteral("a b; touch \"pwned\" 'x'.SMC"));
    EmulatorScript script(0);
    OpenImage open(image.file());
    QVERIFY(StartEmulator(open, ScriptFor(script, image.path())).ok());
    QTRY_VERIFY_WITH_TIMEOUT(script.ran(), 4000);
    // The script receives exactly one argument, the full path.
    QCOMPARE(script.arguments(), QStringList{image.path()});
    QCOMPARE(script.copy(), image.original());
    // Neither the image's folder nor the working folder may gain the file that the name's command
    // would create.
    QVERIFY(!QFile::exists(QDir(image.folder()).filePath(QStringLiteral("pwned"))));
    QVERIFY(!QFile::exists(QStringLiteral("pwned")));
  }

  void aCommandThatCannotStartSaysWhy_data() {
    QTest::addColumn<QString>("program");  // "<folder>/" is replaced by a scratch folder
    QTest::addColumn<QString>("reason");
    QTest::newRow("no such file") << "/nonexistent/emulator"
                                  << "there is no such file";
    QTest::newRow("not on PATH") << "no-such-emulator-anywhere"
                                 << "no program of that name is on PATH";
    QTest::newRow("a folder") << "<folder>/"
                              << "not a program";
    QTest::newRow("not executable") << "<folder>/plain"
                                    << "not a program";
    QTest::newRow("no program inside") << "<folder>/garbage"
                                       << "Exec format error";
  }
  void aCommandThatCannotStartSaysWhy() {
    QFETCH(QString, program);
    QFETCH(QString, reason);
    SyntheticImage image;
    const QString folder = image.folder() + QStringLiteral("/tools");
    QVERIFY(QDir().mkpath(folder));
    // Both files hold the same bytes. Only "garbage" is made executable, so "plain" is refused as
    // not a program, while "garbage" reaches exec and fails with Exec format error.
    for (const char* name : {"plain", "garbage"}) {
      QFile file(folder + QLatin1Char('/') + QLatin1String(name));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("\x7f\x01\x02 not a program\n");
      file.close();
      if (qstrcmp(name, "garbage") == 0) file.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    program.replace(QStringLiteral("<folder>"), folder);
    OpenImage open(image.file());
    const Status started = StartEmulator(
        open, {.program = program, .arguments = {image.path()}, .source = QStringLiteral("VARNEL_EMULATOR")});
    QVERIFY(!started.ok());
    QVERIFY2(started.message().contains(reason), qPrintable(started.message()));
    QVERIFY(started.message().contains(QLatin1String("from VARNEL_EMULATOR")));
    // A failed start leaves the image's bytes unchanged.
    QCOMPARE(image.contents(), image.original());
  }

  void aMissingImageStartsNothing() {
    EmulatorScript script(0);
    SyntheticImage image;
    OpenImage open(image.file());
    // The file is removed after OpenImage has been made, so the loss is found at start time.
    QVERIFY(QFile::remove(image.path()));
    const Status started = StartEmulator(open, ScriptFor(script, image.path()));
    QVERIFY(!started.ok());
    QVERIFY(started.message().contains(QLatin1String("no longer there")));
    // The wait gives a late start time to show in the count.
    QTest::qWait(200);
    QCOMPARE(script.starts(), 0);
  }
};

QTEST_GUILESS_MAIN(TstEmulatorStart)
#include "tst_emulator_start.moc"
