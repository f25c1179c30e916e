// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and redo of a run's writes: each step gives the file back byte for
// byte as it was, the checksum too; an outside change since is asked about;
// a new write drops what was undone.
#include "change_history.h"
#include "record_editor.h"
#include "rom_header.h"
#include "scripted_questions.h"
#include "synthetic_image.h"

#include <QtTest>

#include <array>

using namespace varnel;
using namespace varnel::testing;

namespace {

constexpr std::uint32_t kFirst = 0xC4900;
std::optional<RomOffset> MainRecord(int entry) { return RomOffset(kFirst + 0x10 * std::uint32_t(entry)); }
QString EntryName(int entry) { return QStringLiteral("Entry %1").arg(entry); }

const std::array<RecordStart, 1> kRecords = {MainRecord};
const std::array<FieldSpec, 2> kFields = {
    FieldSpec{.id = "word", .caption = "WORD=", .width = FieldWidth::Word, .limit = kWordLimit},
    FieldSpec{.id = "speed", .caption = "SPEED=", .offset = 2, .display = FieldDisplay::StoredPlusOne},
};
const RecordTable kTable = {
    .name = "test",
    .entryCount = 4,
    .fields = kFields,
    .records = kRecords,
    .entryName = EntryName,
    .imageEnd = RomOffset(0xC8000),
};

bool ChecksumRight(const QByteArray& file) {
  return ChecksumMatches(RomHeaderOf(file), ComputeRomChecksum(file));
}

// Commits `texts` as entry `entry`'s, as a window does.
void Commit(RecordEditor& editor, const SyntheticImage& image, int entry, const QStringList& texts) {
  ScriptedQuestions questions;
  editor.setCurrentEntry(entry);
  QVERIFY(editor.commitCurrent(texts, image.opened(), questions).ok());
  QVERIFY(questions.asked.isEmpty());
}

}  // namespace

class TstChangeHistory : public QObject {
  Q_OBJECT
 private slots:
  // A run of commits over several records; undo gives each earlier file
  // back and shows the record it changed, redo each later one.
  void undoAndRedoWalkTheRunByteForByte() {
    SyntheticImage image;
    RecordEditor editor({&kTable});
    QVERIFY(editor.loadAll(image.opened()).ok());
    QList<QByteArray> files{image.contents()};
    const QList<std::pair<int, QStringList>> commits = {
        {0, {"1", "5"}}, {2, {"65535", "1"}}, {0, {"2", "5"}}, {3, {"400", "256"}}};
    for (const auto& [entry, texts] : commits) {
      Commit(editor, image, entry, texts);
      files << image.contents();
      QVERIFY(ChecksumRight(files.last()));
    }
    ChangeHistory& history = image.opened().history();
    ScriptedQuestions questions;
    for (qsizetype step = commits.size(); step > 0; --step) {
      const Result<int> shown = history.undo(image.opened(), questions);
      QVERIFY(shown.ok());
      QCOMPARE(*shown, commits[step - 1].first);
      QCOMPARE(DiffOffsets(files[step - 1], image.contents()), QList<qint64>{});
    }
    QVERIFY(!history.canUndo());
    for (qsizetype step = 1; step <= commits.size(); ++step) {
      QVERIFY(history.redo(image.opened(), questions).ok());
      QCOMPARE(DiffOffsets(files[step], image.contents()), QList<qint64>{});
    }
    QVERIFY(!history.canRedo());
    QVERIFY(questions.asked.isEmpty());
  }

  // Well past a hundred steps, all undone: the first file again.
  void manyStepsUndoToTheStart() {
    SyntheticImage image;
    RecordEditor editor({&kTable});
    QVERIFY(editor.loadAll(image.opened()).ok());
    for (int i = 1; i <= 150; ++i) Commit(editor, image, i % 4, {QString::number(i), QString::number(i)});
    ChangeHistory& history = image.opened().history();
    ScriptedQuestions questions;
    int undone = 0;
    while (history.canUndo() && history.undo(image.opened(), questions).ok()) ++undone;
    QCOMPARE(undone, 150);
    QCOMPARE(DiffOffsets(image.original(), image.contents()), QList<qint64>{});
  }

  // Another program changed the field since: the undo asks, and the answer
  // decides; a new write after an undo drops the redo.
  void anOutsideChangeIsAskedAbout_data() {
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("Overwrite") << true;
    QTest::newRow("Keep File's Value") << false;
  }
  void anOutsideChangeIsAskedAbout() {
    QFETCH(bool, overwrite);
    SyntheticImage image;
    RecordEditor editor({&kTable});
    QVERIFY(editor.loadAll(image.opened()).ok());
    Commit(editor, image, 1, {"1000", "1"});
    image.poke(kFirst + 0x10, QByteArray("\x39\x05", 2));  // 1337, by a hex editor
    ChangeHistory& history = image.opened().history();
    ScriptedQuestions questions;
    questions.overwriteAnswers = {overwrite};
    QVERIFY(history.undo(image.opened(), questions).ok());
    QCOMPARE(questions.asked.size(), 1);
    QVERIFY2(questions.asked[0].contains(
                 QStringLiteral("Entry 1, WORD: the file now holds 1337; the undo puts back")),
             qPrintable(questions.asked[0]));
    const QByteArray original = image.original();
    QCOMPARE(image.contents().mid(kFirst + 0x10, 2),
             overwrite ? original.mid(kFirst + 0x10, 2) : QByteArray("\x39\x05", 2));
    QVERIFY(history.canRedo());

    QVERIFY(editor.loadAll(image.opened()).ok());
    Commit(editor, image, 2, {"7", "7"});
    QVERIFY(!history.canRedo());
  }

  // A failed undo leaves the step to try again.
  void aFailedUndoKeepsTheStep() {
    SyntheticImage image;
    RecordEditor editor({&kTable});
    QVERIFY(editor.loadAll(image.opened()).ok());
    Commit(editor, image, 0, {"9", "9"});
    const QByteArray written = image.contents();
    ChangeHistory& history = image.opened().history();
    image.setWritable(false);
    ScriptedQuestions questions;
    QVERIFY(!history.undo(image.opened(), questions).ok());
    QCOMPARE(image.contents(), written);
    image.setWritable(true);
    QVERIFY(history.undo(image.opened(), questions).ok());
    QCOMPARE(DiffOffsets(image.original(), image.contents()), QList<qint64>{});
    QVERIFY(!history.undo(image.opened(), questions).ok());  // nothing left
  }
};

QTEST_GUILESS_MAIN(TstChangeHistory)
#include "tst_change_history.moc"
