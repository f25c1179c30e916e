// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The record layer over every table of the suite: what holds for one editor
// holds for the other, so each behaviour runs once over both.
#include "address_message.h"
#include "character_records.h"
#include "dialogs.h"
#include "enemy_records.h"
#include "image_helpers.h"
#include "image_opening.h"
#include "item_strength.h"
#include "kill_points.h"
#include "record_steps.h"
#include "scripted_dialogs.h"
#include "scripted_questions.h"
#include "shop_table.h"
#include "synthetic_image.h"

#include <QFile>
#include <QtTest>

#include <cerrno>

using namespace varnel;
using namespace varnel::testing;

namespace {

using EditorMaker = RecordEditor (*)();

// Looks a table up by its name; an unknown name stops the run.
const RecordTable* TableNamed(const QString& name) {
  for (const RecordTable* table :
       {&EnemyTable, &CharacterTable, &MoneyTable, &StrengthTable, &ShopSlotTable}) {
    if (name == QLatin1String(table->name)) return table;
  }
  qFatal("no table %s", qPrintable(name));
}

// The stored value of a field as the test reads it from the file.
std::uint16_t Stored(const SyntheticImage& image, const FieldSpec& field, RomOffset at,
                     qint64 header = 0x200) {
  // at is an offset in a file with a 0x200-byte header. The file position is at - 0x200 + header:
  // the default header reads at itself, while header 0 reads 0x200 lower, so 0xC0253 becomes
  // 0xC0053.
  const qint64 file = qint64(at.value) - 0x200 + header;
  // A word is read with ReadWord and a byte with byteAt. The values are widened to 16 bits either
  // way.
  return field.width == FieldWidth::Word ? std::uint16_t(ReadWord(image, file)) : image.byteAt(file);
}

// Every byte of the current record's fields (the further tables' single entry too).
QList<qint64> RecordBytes(const RecordEditor& records) {
  QList<qint64> bytes;
  for (int f = 0; f < records.fieldCount(); ++f) {
    const std::optional<RomOffset> at = records.fieldStart(f);
    // Fields without a record, like a rewards field of an enemy without one, have no bytes to
    // list.
    if (!at) continue;
    bytes += Span(at->value, at->value + int(records.field(f).width) - 1);
  }
  // Sorted so the list can be compared with the image's changed offsets.
  std::sort(bytes.begin(), bytes.end());
  return bytes;
}

RecordEditor Loaded(EditorMaker make, const SyntheticImage& image) {
  RecordEditor records = make();
  // A failed load stops the run, so each test starts from the file's values.
  if (!records.loadAll(image.opened()).ok()) qFatal("load failed");
  return records;
}

void AddEditors() {
  // Every editor test has these two columns: a function that makes the editor and the entry to
  // work on. Some tests add more.
  QTest::addColumn<EditorMaker>("make");
  QTest::addColumn<int>("entry");
}

}  // namespace

// Lets QTest columns and QFETCH carry the maker function pointer.
Q_DECLARE_METATYPE(EditorMaker)

class TstRecordTables : public QObject {
  Q_OBJECT
 private slots:
  void identifiersFollowTheCaptions_data() {
    QTest::addColumn<QString>("table");
    // Shops are not in this list: their field ids are not checked against captions.
    for (const char* name : {"enemies", "characters", "money", "strength"}) QTest::newRow(name) << name;
  }
  void identifiersFollowTheCaptions() {
    QFETCH(QString, table);
    const RecordTable& t = *TableNamed(table);
    for (const FieldSpec& field : t.fields) {
      // Lowercase, '=' removed, spaces to underscores: a caption "MP MAX" gives "mp_max".
      const QString derived = QString::fromLatin1(field.caption).toLower().remove(u'=').replace(u' ', u'_');
      QCOMPARE(QString::fromLatin1(field.id), derived);
      // The index fieldWithId returns is the field's position in the table's list, found by
      // pointer difference.
      QCOMPARE(t.fieldWithId(derived), int(&field - t.fields.data()));
    }
    QCOMPARE(t.fieldWithId(QStringLiteral("no_such_field")), -1);
  }

  void loadReadsEveryField_data() {
    QTest::addColumn<QString>("table");
    for (const char* name : {"enemies", "characters", "money", "strength", "shops"}) {
      QTest::newRow(name) << name;
    }
  }
  // Checks every entry and field of each table. A field with no record reads 0. Every other
  // field's raw value equals the file's bytes, and its text adds one only for StoredPlusOne
  // fields.
  void loadReadsEveryField() {
    QFETCH(QString, table);
    const RecordTable& t = *TableNamed(table);
    SyntheticImage image;
    const Result<TableValues> loaded = LoadTable(t, image.opened());
    QVERIFY(loaded.ok());
    const TableValues& values = *loaded;
    for (int entry = 0; entry < t.entryCount; ++entry) {
      for (int f = 0; f < t.fieldCount(); ++f) {
        const FieldSpec& field = t.field(f);
        const std::optional<RomOffset> at = t.fieldStart(field, entry);
        const std::int32_t got = values.row(entry)[std::size_t(f)];
        if (!at) {
          QCOMPARE(got, 0);  // no such record: nothing read
          continue;
        }
        const std::int32_t stored = Stored(image, field, *at);
        QCOMPARE(got, stored);
        QCOMPARE(field.shownText(std::uint16_t(got)),
                 QString::number(field.display == FieldDisplay::StoredPlusOne ? stored + 1 : stored));
      }
    }

    // The same values from the file's bytes held in memory.
    const QByteArray bytes = image.contents();
    TableValues fromMemory(t);
    // The reader gets each byte straight from the contents by offset. This works because the
    // synthetic file's offsets already include the header.
    ReadTableFrom(t, fromMemory, [&](RomOffset at) { return std::uint8_t(bytes[qsizetype(at.value)]); });
    // Reading from memory and from the file must give equal values.
    QVERIFY(fromMemory == values);
  }

  void commitChangesExactlyTheRecordsBytes_data() {
    AddEditors();
    QTest::newRow("Gato") << EditorMaker(MakeEnemyTables) << 3;
    QTest::newRow("Blue Shield, rewards record 63") << EditorMaker(MakeEnemyTables) << 5;
    QTest::newRow("Tank Head, no rewards") << EditorMaker(MakeEnemyTables) << 8;
    QTest::newRow("Magus, last records") << EditorMaker(MakeEnemyTables) << 130;
    QTest::newRow("Nu, first records") << EditorMaker(MakeEnemyTables) << 69;
    QTest::newRow("Chrono and the money") << EditorMaker(MakeCharacterTables) << 0;
    QTest::newRow("Marle and the money") << EditorMaker(MakeCharacterTables) << 1;
    QTest::newRow("Magus and the money") << EditorMaker(MakeCharacterTables) << 6;
  }
  void commitChangesExactlyTheRecordsBytes() {
    QFETCH(EditorMaker, make);
    QFETCH(int, entry);
    SyntheticImage image;
    RecordEditor records = Loaded(make, image);
    records.setCurrentEntry(entry);
    // New values whose every byte differs from the pattern (a word limited
    // to 255 gets a high byte of 0, which the pattern never holds).
    QStringList typed = records.textsFor(entry);
    for (int f = 0; f < records.fieldCount(); ++f) {
      const FieldSpec& field = records.field(f);
      const std::optional<RomOffset> at = records.fieldStart(f);
      if (!at) continue;
      const std::uint16_t old = Stored(image, field, *at);
      // A byte field flips all 8 bits. A full word flips all 16 bits. A word limited to 255 flips
      // only its low byte and keeps the high byte 0: old 0x1234 becomes 0x34 ^ 0xFF = 0xCB.
      std::uint16_t now = old ^ 0xFF;
      if (field.width == FieldWidth::Word)
        now = field.limit == kByteLimit ? (old & 0xFF) ^ 0xFF : old ^ 0xFFFF;
      // The text typed is what the user would see. SPEED's shownFromStored adds one, so the
      // commit's minus one gives now back.
      typed[f] = QString::number(field.shownFromStored(now));
    }
    const Result<QStringList> commit = CommitAsking(records, typed, image.opened(), QStringLiteral("Varnel"));
    QVERIFY(commit.ok());
    // No value was clamped, so the returned texts equal the typed ones.
    QCOMPARE(*commit, typed);
    // Each new value differs in every byte, so each field byte shows as changed. Any byte outside
    // the record would make the lists differ.
    QCOMPARE(image.changedOffsets(), RecordBytes(records));

    RecordEditor reloaded = Loaded(make, image);
    const QStringList shown = reloaded.textsFor(entry);
    for (int f = 0; f < records.fieldCount(); ++f) {
      // Fields without a record have nothing to reload, so only fields with an offset are
      // compared.
      if (records.fieldStart(f)) QCOMPARE(shown[f], typed[f]);
    }
  }

  void commitWithoutChangesLeavesTheFile_data() {
    AddEditors();
    QTest::newRow("enemy") << EditorMaker(MakeEnemyTables) << 42;
    QTest::newRow("character") << EditorMaker(MakeCharacterTables) << 2;
  }
  void commitWithoutChangesLeavesTheFile() {
    QFETCH(EditorMaker, make);
    QFETCH(int, entry);
    SyntheticImage image;
    FittingMp(image);
    RecordEditor records = Loaded(make, image);
    records.setCurrentEntry(entry);
    // The loaded texts go back as they were, so nothing may differ from the original file.
    QVERIFY(CommitAsking(records, records.textsFor(entry), image.opened(), QStringLiteral("Varnel")).ok());
    QCOMPARE(image.contents(), image.original());
  }

  void headerlessImageGivesTheSameValuesAndBytes_data() {
    AddEditors();
    QTest::newRow("Gato") << EditorMaker(MakeEnemyTables) << 3;
    QTest::newRow("Marle") << EditorMaker(MakeCharacterTables) << 1;
  }
  void headerlessImageGivesTheSameValuesAndBytes() {
    QFETCH(EditorMaker, make);
    QFETCH(int, entry);
    SyntheticImage headered;
    FittingMp(headered);
    const std::unique_ptr<SyntheticImage> headerless = HeaderlessCopy(headered);
    RecordEditor a = Loaded(make, headered);
    RecordEditor b = Loaded(make, *headerless);
    // The same texts for every entry, whether or not the file has a header.
    for (int e = 0; e < a.table(0).entryCount; ++e) QCOMPARE(a.textsFor(e), b.textsFor(e));

    b.setCurrentEntry(entry);
    QStringList typed = b.textsFor(entry);
    typed[0] = QStringLiteral("4660");  // HP, the first field of both
    QVERIFY(CommitAsking(b, typed, headerless->opened(), QStringLiteral("Varnel")).ok());
    // fieldStart gives the headered offset. In the headerless file the same HP bytes sit 0x200
    // earlier.
    const qint64 hp = b.fieldStart(0)->value - 0x200;
    // Only HP's two bytes change, at the shifted offsets, and they hold 0x34, 0x12 for 4660.
    QCOMPARE(headerless->changedOffsets(), (QList<qint64>{hp, hp + 1}));
    QCOMPARE(headerless->contents().mid(hp, 2), QByteArray("\x34\x12", 2));
  }

  void failedLoadLeavesTheValuesAlone_data() {
    AddEditors();
    QTest::newRow("enemy") << EditorMaker(MakeEnemyTables) << 0;
    QTest::newRow("character") << EditorMaker(MakeCharacterTables) << 0;
  }
  void failedLoadLeavesTheValuesAlone() {
    QFETCH(EditorMaker, make);
    SyntheticImage image;
    RecordEditor records = Loaded(make, image);
    // A copy of the editor made before the failed load, to compare against afterwards.
    const RecordEditor before = records;
    // A path in the image's folder that has no file, so the load must fail.
    OpenImage missing(ImageFile::At(image.folder() + QStringLiteral("/missing.SMC")));
    QVERIFY(!records.loadAll(missing).ok());
    // The failed load changes neither the values nor the shown texts.
    QVERIFY(records.values(0) == before.values(0));
    QCOMPARE(records.textsFor(0), before.textsFor(0));
  }

  void retriedCommitWritesWhatWasTyped_data() {
    AddEditors();
    QTest::addColumn<QString>("field");
    QTest::newRow("enemy LIGHTNING") << EditorMaker(MakeEnemyTables) << 3 << "lightning";
    QTest::newRow("character POWER") << EditorMaker(MakeCharacterTables) << 5 << "power";
  }
  // The file is read-only, so the first write fails. The one scripted answer is Retry, and the
  // hook makes the file writable again, so the retry writes. The 300 typed is clamped to 255 in
  // both the returned text and the stored byte.
  void retriedCommitWritesWhatWasTyped() {
    QFETCH(EditorMaker, make);
    QFETCH(int, entry);
    QFETCH(QString, field);
    SyntheticImage image;
    RecordEditor records = Loaded(make, image);
    records.setCurrentEntry(entry);
    const int f = records.table(0).fieldWithId(field);
    QStringList typed = records.textsFor(entry);
    typed[f] = QStringLiteral("300");
    image.setWritable(false);
    ScriptedDialogs dialogs;
    dialogs.failureAnswers = {FailureChoice::Retry};
    // Runs while the failure is answered, so the retry finds a writable file.
    dialogs.onFailure = [&] { image.setWritable(true); };
    const std::optional<QStringList> shown =
        CommitWithRetry(records, typed, image.opened(), QStringLiteral("Varnel"));
    QVERIFY(shown);
    QCOMPARE(dialogs.count(QStringLiteral("failure")), 1);
    QCOMPARE(dialogs.shown.first().title, QStringLiteral("Varnel"));
    QCOMPARE((*shown)[f], QStringLiteral("255"));
    QCOMPARE(image.byteAt(records.fieldStart(f)->value), std::uint8_t(255));
  }

  // What another program changed since the load stays; what the user typed
  // in another field of the same record is written; the reload shows both.
  void outsideChangeOfAnotherFieldSurvives_data() {
    AddEditors();
    QTest::addColumn<QString>("outside");
    QTest::addColumn<QString>("own");
    QTest::newRow("enemy: HP outside, OFFENSE typed") << EditorMaker(MakeEnemyTables) << 3 << "hp"
                                                      << "offense";
    QTest::newRow("character: HP outside, POWER typed") << EditorMaker(MakeCharacterTables) << 1 << "hp"
                                                        << "power";
  }
  void outsideChangeOfAnotherFieldSurvives() {
    QFETCH(EditorMaker, make);
    QFETCH(int, entry);
    QFETCH(QString, outside);
    QFETCH(QString, own);
    SyntheticImage image;
    ScriptedDialogs dialogs;
    RecordEditor records = Loaded(make, image);
    records.setCurrentEntry(entry);
    const int o = records.table(0).fieldWithId(outside);
    const int f = records.table(0).fieldWithId(own);
    // 0xE8, 0x03 read as 0x03E8 = 1000. The poke lands after the load, so the editor still holds
    // the old HP.
    image.poke(records.fieldStart(o)->value, QByteArray("\xE8\x03", 2));  // 1000, by a hex editor
    QStringList typed = records.textsFor(entry);
    typed[f] = QStringLiteral("77");
    QVERIFY(CommitAsking(records, typed, image.opened(), QStringLiteral("Varnel")).ok());
    // A change to a field the user didn't touch raises no question at all.
    QVERIFY(dialogs.shown.isEmpty());
    QVERIFY(records.loadAll(image.opened()).ok());
    QCOMPARE(records.textsFor(entry)[o], QStringLiteral("1000"));
    QCOMPARE(records.textsFor(entry)[f], QStringLiteral("77"));
  }

  void outsideChangeOfTheSameFieldAsks_data() {
    AddEditors();
    QTest::addColumn<QString>("answer");
    for (const char* answer : {"Overwrite", "Keep File's Value"}) {
      QTest::addRow("enemy, %s", answer) << EditorMaker(MakeEnemyTables) << 3 << answer;
      QTest::addRow("character, %s", answer) << EditorMaker(MakeCharacterTables) << 1 << answer;
    }
  }
  // The same field changed both outside and in the editor raises one question. The question names
  // the file path, the entry, the field, the file's value and the typed value. Overwrite writes
  // 4660; the other answer keeps the file's 1000.
  void outsideChangeOfTheSameFieldAsks() {
    QFETCH(EditorMaker, make);
    QFETCH(int, entry);
    QFETCH(QString, answer);
    SyntheticImage image;
    ScriptedDialogs dialogs;
    dialogs.questionAnswers = {answer};
    RecordEditor records = Loaded(make, image);
    records.setCurrentEntry(entry);
    const qint64 hp = records.fieldStart(0)->value;
    image.poke(hp, QByteArray("\xE8\x03", 2));  // 1000
    QStringList typed = records.textsFor(entry);
    typed[0] = QStringLiteral("4660");
    QVERIFY(CommitAsking(records, typed, image.opened(), QStringLiteral("Varnel")).ok());
    QCOMPARE(dialogs.count(QStringLiteral("question")), 1);
    const QString& asked = dialogs.shown[0].text;
    QVERIFY2(asked.contains(image.path()), qPrintable(asked));
    QVERIFY2(
        asked.contains(records.table(0).entryName(entry) + QStringLiteral(", HP: the file now holds 1000; "
                                                                          "you typed 4660")),
        qPrintable(asked));
    const bool overwrite = answer == QLatin1String("Overwrite");
    QCOMPARE(ReadWord(image, hp), overwrite ? 4660 : 1000);
    QVERIFY(records.loadAll(image.opened()).ok());
    QCOMPARE(records.textsFor(entry)[0], QString::number(overwrite ? 4660 : 1000));
  }

  // HP and a field of the other record (EXP; the money) are two runs.
  void aWriteFailingAtTheSecondRunWritesNothing_data() {
    AddEditors();
    QTest::addColumn<QString>("second");
    QTest::newRow("enemy: HP and EXP") << EditorMaker(MakeEnemyTables) << 3 << "exp";
    QTest::newRow("character: HP and the money") << EditorMaker(MakeCharacterTables) << 1 << "money";
  }
  void aWriteFailingAtTheSecondRunWritesNothing() {
    QFETCH(EditorMaker, make);
    QFETCH(int, entry);
    QFETCH(QString, second);
    SyntheticImage image;
    RecordEditor records = Loaded(make, image);
    records.setCurrentEntry(entry);
    QStringList typed = records.textsFor(entry);
    typed[0] = QStringLiteral("4660");
    // The money is the money table's field, last in the character editor, so it is found by index
    // rather than by id.
    const int f =
        second == QLatin1String("money") ? records.fieldCount() - 1 : records.table(0).fieldWithId(second);
    typed[f] = QStringLiteral("4661");
    ScriptedQuestions questions;
    // The backup is a copy of its own; these are the commit's two runs.
    FailNthImageWriteForTesting(2, EIO);
    const Result<QStringList> commit = records.commitCurrent(typed, image.opened(), questions);
    // Reset at once, so later writes in this test are not failed.
    FailNthImageWriteForTesting(0, 0);
    QVERIFY(!commit.ok());
    QVERIFY2(commit.message().contains(QStringLiteral("Nothing of this change was written")),
             qPrintable(commit.message()));
    // The first run was not left in place: the file is byte for byte the original.
    QCOMPARE(image.contents(), image.original());
    // The same commit again writes both.
    QVERIFY(records.commitCurrent(typed, image.opened(), questions).ok());
    // Retried with the same typed texts, both words are written.
    QCOMPARE(ReadWord(image, records.fieldStart(0)->value), 4660);
    QCOMPARE(ReadWord(image, records.fieldStart(f)->value), 4661);
  }

  void aFileReplacedByAHeaderlessCopyIsNotWritten_data() {
    AddEditors();
    QTest::newRow("enemy") << EditorMaker(MakeEnemyTables) << 3;
    QTest::newRow("character") << EditorMaker(MakeCharacterTables) << 1;
  }
  void aFileReplacedByAHeaderlessCopyIsNotWritten() {
    QFETCH(EditorMaker, make);
    QFETCH(int, entry);
    SyntheticImage image;
    // A reference to the handle opened before the file is replaced below, so the commit uses what
    // it saw at opening.
    OpenImage& opened = image.opened();
    RecordEditor records = Loaded(make, image);
    records.setCurrentEntry(entry);
    const std::unique_ptr<SyntheticImage> headerless = HeaderlessCopy(image);
    QVERIFY(QFile::remove(image.path()));
    QVERIFY(QFile::copy(headerless->path(), image.path()));
    // Makes the copy readable and writable, so a refusal can come only from noticing the change,
    // not from permissions.
    QFile::setPermissions(image.path(), QFile::ReadOwner | QFile::WriteOwner);
    QStringList typed = records.textsFor(entry);
    typed[0] = QStringLiteral("4660");
    ScriptedQuestions questions;
    const Result<QStringList> commit = records.commitCurrent(typed, opened, questions);
    QVERIFY(!commit.ok());
    QVERIFY2(commit.message().contains(QStringLiteral("changed since it was opened")),
             qPrintable(commit.message()));
    // The replaced file is untouched: it still equals the headerless copy.
    QCOMPARE(image.contents(), headerless->original());
    QVERIFY(!records.loadAll(opened).ok());  // no read at the wrong offsets either
  }

  // A 3-field commit killed after each step of its write (the backup, the
  // journal, each run, the flush, the journal's removal): the next open,
  // through the gate every editor passes, finds the old image or the new one.
  void aCommitKilledAnywhereIsWholeOrUndone_data() {
    AddEditors();
    QTest::newRow("Varnel: Gato") << EditorMaker(MakeEnemyTables) << 3;
    QTest::newRow("Varnel_Char: Chrono") << EditorMaker(MakeCharacterTables) << 0;
  }
  void aCommitKilledAnywhereIsWholeOrUndone() {
    QFETCH(EditorMaker, make);
    QFETCH(int, entry);
    const auto typedFor = [&](RecordEditor& records) {
      records.setCurrentEntry(entry);
      QStringList typed = records.textsFor(entry);
      // Three fields, never side by side: three runs.
      for (const int f : {0, 2, 4}) typed[f] = QString::number(typed[f].toInt() ^ 1);
      return typed;
    };
    // A separate image that receives the same commit whole. It is the one allowed outcome besides
    // the original.
    SyntheticImage changed;
    {
      RecordEditor records = Loaded(make, changed);
      ScriptedQuestions questions;
      QVERIFY(records.commitCurrent(typedFor(records), changed.opened(), questions).ok());
    }
    // At least three bytes change, so the three fields really are separate writes.
    QVERIFY(changed.changedOffsets().size() >= 3);
    SyntheticImage image;
    const QString backup = image.path() + QStringLiteral(".bak");
    int undone = 0;
    // The first function does one whole commit from a fresh load. The second checks the file after
    // step n, with whether the kill happened.
    const int steps = ForEachKillPoint(
        [&] {
          RecordEditor records = Loaded(make, image);
          ScriptedQuestions questions;
          return records.commitCurrent(typedFor(records), image.opened(), questions).ok();
        },
        [&](int n, bool killed) {
          ScriptedDialogs dialogs;
          // The check every opening does must pass after each step, whether it restores the image
          // or keeps it.
          QVERIFY(CheckAndReportImage(image.path(), RomOffset(0x400000), QStringLiteral("Open")));
          const QByteArray now = image.contents();
          // Anything between the two outcomes is a torn file.
          QVERIFY2(now == image.original() || now == changed.contents(),
                   qPrintable(QStringLiteral("torn after step %1").arg(n)));
          if (killed && now == image.original()) {
            ++undone;
            // Said once, when there was a change to undo.
            if (n >= 2) QCOMPARE(dialogs.messages().size(), 1);
          } else {
            // Every new byte was in: the change is kept, and nothing is said.
            QCOMPARE(dialogs.messages().size(), 0);
          }
          // A backup, where one is left, must hold the original image.
          QFile copy(backup);
          if (copy.open(QIODevice::ReadOnly)) QCOMPARE(copy.readAll(), image.original());
          // Restores the original file and removes the backup, so the next step starts from the
          // same state.
          ResetFile(image.path(), image.original());
          QFile::remove(backup);
        });
    QVERIFY(steps >= 5);          // the backup, the journal, the runs, the flush, the removal
    // With 7 steps (backup, journal, three runs, flush, removal), 4 kills undo the change: after
    // the backup, the journal, run 1 and run 2.
    QCOMPARE(undone, steps - 3);  // kept from the last run on
  }
};

QTEST_GUILESS_MAIN(TstRecordTables)
#include "tst_record_tables.moc"
