// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Each editor beside the original of its image: a value the hack changed is
// marked with the original's value, one it did not is not; reverting writes
// exactly the original's bytes, as one step that Ctrl+Z takes back; an
// original of another game or size is refused with the reason.
#include "character_records.h"
#include "character_window.h"
#include "enemy_records.h"
#include "enemy_window.h"
#include "image_change.h"
#include "numeric_field.h"
#include "original_choice.h"
#include "original_mark.h"
#include "scripted_dialogs.h"
#include "scripted_questions.h"
#include "shop_table.h"
#include "shop_window.h"
#include "synthetic_image.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QtTest>

#include <memory>

using namespace varnel;
using namespace varnel::testing;

namespace {

// The clean copy beside `hack`, as it is now.
QString WriteClean(const SyntheticImage& hack, const QByteArray& bytes) {
  // Uses the same name as the windows' maker, clean.smc, so a later call overwrites the earlier
  // copy.
  const QString path = hack.folder() + QStringLiteral("/clean.smc");
  QFile file(path);
  // Returns an empty path when the file cannot be opened or is written only in part.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
  return path;
}

// Sets field `id` of `entry` of `table` to `stored` through the change path
// (the checksum kept right), as another run of an editor did.
void ChangeField(SyntheticImage& hack, const RecordTable& table, int entry, const char* id,
                 std::uint16_t stored) {
  // Reads the table as it is in the open image, so the other fields of the row keep their values.
  const Result<TableValues> loaded = LoadTable(table, hack.opened());
  QVERIFY(loaded.ok());
  std::vector<std::uint16_t> wanted(loaded->row(entry).begin(), loaded->row(entry).end());
  // Only the named field changes; for example, an HP of 100 set with stored 113 gives a row that
  // differs in that one place.
  wanted[std::size_t(table.fieldWithId(QLatin1String(id)))] = stored;
  ImageChanges changes;
  changes.addRow(table, entry, loaded->row(entry), wanted);
  // Answers any question the write asks without showing a dialog.
  ScriptedQuestions questions;
  QVERIFY(WriteChanges(hack.opened(), changes, questions).ok());
  // Reloads the image, so contents() and later loads see the written bytes.
  hack.reopen();
}

// Runs the entry named `name` of the context menu `target` opens.
void RunMenuEntry(QWidget* target, const QString& name) {
  // Sends the event at point (2,2) of the control, as a right-click there would.
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), target->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(target, &event);
  QMenu* menu = nullptr;
  // The menu is shown as a top-level window; the last visible one found is taken.
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (auto* shown = qobject_cast<QMenu*>(top); shown && shown->isVisible()) menu = shown;
  }
  QVERIFY(menu);
  auto* entry = menu->findChild<QAction*>(name);
  QVERIFY2(entry, qPrintable(name));
  QVERIFY(entry->isEnabled());
  // Closes the menu first, as a click on an entry would, and then runs the entry.
  menu->close();
  entry->trigger();
}

// Any kind other than enemy or character gives a shop window with the image opened.
std::unique_ptr<QWidget> MakeWindow(const QString& kind, const SyntheticImage& hack) {
  const RomLocation location = RomLocation::FromChosenFile(hack.path());
  if (kind == QLatin1String("enemy")) return std::make_unique<EnemyWindow>(location);
  if (kind == QLatin1String("character")) return std::make_unique<CharacterWindow>(location);
  auto shops = std::make_unique<ShopWindow>();
  shops->openPath(hack.path());
  return shops;
}

// Any other name, such as characters, gives the character table.
const RecordTable& TableOf(const QString& table) {
  if (table == QLatin1String("enemies")) return EnemyTable;
  if (table == QLatin1String("money")) return MoneyTable;
  if (table == QLatin1String("shops")) return ShopSlotTable;
  return CharacterTable;
}

}  // namespace

class TstWindowCompare : public QObject {
  Q_OBJECT
 private slots:
  // Clears remembered originals, so no pairing from an earlier run marks anything.
  void initTestCase() { QFile::remove(OriginalChoices::DefaultFile()); }

  // Each row changes one field and then reverts it, either from the field's own menu or, when a
  // picture is named, from the picture's menu for the whole entry.
  void changedValuesAreMarkedAndRevert_data() {
    QTest::addColumn<QString>("kind");     // the window
    QTest::addColumn<QString>("table");    // the changed field's table
    QTest::addColumn<int>("entry");        // the entry shown at the start
    QTest::addColumn<QString>("field");    // the changed field
    QTest::addColumn<QString>("marked");   // its control
    QTest::addColumn<QString>("other");    // a control left as it was
    QTest::addColumn<QString>("picture");  // the entry's picture; empty: revert by the field
    QTest::addColumn<QString>("revert");   // the revert entry
    QTest::addColumn<QString>("summary");
    const QString field = QStringLiteral("revertOriginal");
    const QString entry = QStringLiteral("revertEntryOriginal");
    QTest::newRow("enemy HP") << "enemy"
                              << "enemies" << 3 << "hp"
                              << "PROP(0)"
                              << "PROP(6)"
                              << "" << field << "1 enemy, 0 characters, 0 shops";
    QTest::newRow("enemy, whole") << "enemy"
                                  << "enemies" << 3 << "hp"
                                  << "PROP(0)"
                                  << "PROP(6)"
                                  << "Image1(3)" << entry << "1 enemy, 0 characters, 0 shops";
    QTest::newRow("character SPEED") << "character"
                                     << "characters" << 0 << "speed"
                                     << "PROP(10)"
                                     << "PROP(0)"
                                     << "" << field << "0 enemies, 1 character, 0 shops";
    QTest::newRow("character, whole") << "character"
                                      << "characters" << 0 << "speed"
                                      << "PROP(10)"
                                      << "PROP(0)"
                                      << "Image1(0)" << entry << "0 enemies, 1 character, 0 shops";
    // The money table has a single row, so entry 0 is used, and it shows in the summary only as
    // the money.
    QTest::newRow("money") << "character"
                           << "money" << 0 << "money"
                           << "PROP(100)"
                           << "PROP(0)"
                           << "" << field << "0 enemies, 0 characters, 0 shops, the money";
    // The shop window reverts through its own action, not through a context menu.
    QTest::newRow("shop slot") << "shop"
                               << "shops" << 0 << "slot_2"
                               << "Text2"
                               << "Text1"
                               << "Label2"
                               << "revertShopOriginal"
                               << "0 enemies, 0 characters, 1 shop";
  }
  void changedValuesAreMarkedAndRevert() {
    QFETCH(QString, kind);
    QFETCH(QString, table);
    QFETCH(int, entry);
    QFETCH(QString, field);
    QFETCH(QString, marked);
    QFETCH(QString, other);
    QFETCH(QString, picture);
    QFETCH(QString, revert);
    QFETCH(QString, summary);
    ScriptedDialogs dialogs;
    SyntheticImage hack;
    // The pattern's values above a field's limit are cut when the shown
    // entry is first committed: that is done before the copy is taken.
    MakeWindow(kind, hack)->close();
    // Reloads the image so the copy below holds the values already cut.
    hack.reopen();
    const QByteArray clean = hack.contents();
    const QString cleanPath = WriteClean(hack, clean);
    const RecordTable& changed = TableOf(table);
    // The money table always uses row 0, whatever entry is shown.
    const int row = &changed == &MoneyTable ? 0 : entry;
    const int f = changed.fieldWithId(field);
    const Result<TableValues> before = LoadTable(changed, hack.file());
    QVERIFY(before.ok());
    const std::uint16_t original = before->row(row)[std::size_t(f)];
    // XOR 0x15 makes the value differ; 100 becomes 113, so 100 is the original shown in the mark.
    ChangeField(hack, changed, row, qPrintable(field), std::uint16_t(original ^ 0x15));
    // Keeps the hacked bytes for comparing after the undo.
    const QByteArray hacked = hack.contents();
    // The window is made after this, so it opens with the copy as its original.
    RememberOriginal(hack.path(), cleanPath);

    const std::unique_ptr<QWidget> window = MakeWindow(kind, hack);
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // The marks appear only once the window holds its values.
    QCoreApplication::processEvents();
    auto* control = window->findChild<QWidget*>(marked);
    QVERIFY(control);
    // The note shows the original value as the field shows it, not as a raw number.
    const QString note = QStringLiteral("Original: %1").arg(changed.field(f).shownText(original));
    QVERIFY(HasOriginalMark(control));
    QCOMPARE(control->toolTip(), note);
    QVERIFY2(control->accessibleDescription().endsWith(note), qPrintable(control->accessibleDescription()));
    auto* unchanged = window->findChild<QWidget*>(other);
    QVERIFY(!HasOriginalMark(unchanged));
    QVERIFY(!unchanged->toolTip().contains(QLatin1String("Original")));
    QVERIFY(!unchanged->accessibleDescription().contains(QLatin1String("Original")));
    auto* status = window->findChild<QAction*>(QStringLiteral("originalStatus"));
    QCOMPARE(status->text(), summary + QStringLiteral(" differ from the original"));
    QVERIFY(status->isVisible());
    // The window's accessible description repeats the status, so a screen reader hears the
    // summary.
    QCOMPARE(window->accessibleDescription(), status->text());
    if (!picture.isEmpty()) QVERIFY(HasOriginalMark(window->findChild<QWidget*>(picture)));

    if (kind == QLatin1String("shop")) {
      window->findChild<QAction*>(revert)->trigger();
    } else {
      RunMenuEntry(picture.isEmpty() ? control : window->findChild<QWidget*>(picture), revert);
    }
    QCoreApplication::processEvents();
    // An empty list of differing offsets means the image is byte for byte the clean copy.
    QCOMPARE(DiffOffsets(clean, hack.contents()), QList<qint64>{});
    // An undo entry with text shows that the revert was recorded as a step.
    QVERIFY(!window->findChild<QAction*>(QStringLiteral("mnuundo"))->text().isEmpty());
    QVERIFY(!HasOriginalMark(control));
    QVERIFY(!control->toolTip().contains(QLatin1String("Original")));
    if (!picture.isEmpty()) QVERIFY(!HasOriginalMark(window->findChild<QWidget*>(picture)));
    QCOMPARE(status->text(), QStringLiteral("Nothing differs from the original"));

    if (kind == QLatin1String("shop")) {
      window->findChild<QAction*>(QStringLiteral("mnuundo"))->trigger();
    } else {
      // The menu had the keyboard: the window takes it back.
      window->activateWindow();
      QVERIFY(QTest::qWaitForWindowActive(window.get()));
      control->setFocus();
      QTest::keyClick(control, Qt::Key_Z, Qt::ControlModifier);
    }
    QCoreApplication::processEvents();
    // A single Ctrl+Z brings back every hacked byte, so the revert was one step.
    QCOMPARE(DiffOffsets(hacked, hack.contents()), QList<qint64>{});
    QVERIFY(HasOriginalMark(control));
    // No dialog was shown at any point in the flow.
    QCOMPARE(dialogs.shown.size(), 0);
  }

  // The marks follow a commit and another program's change of the file.
  void marksFollowCommitsAndOutsideChanges() {
    ScriptedDialogs dialogs;
    SyntheticImage hack;
    // Opening and closing the window once cuts values above their limits before the copy is taken.
    MakeWindow(QStringLiteral("enemy"), hack)->close();
    hack.reopen();
    // The original matches the image, so nothing is marked at first.
    RememberOriginal(hack.path(), WriteClean(hack, hack.contents()));
    EnemyWindow window(RomLocation::FromChosenFile(hack.path()));
    window.show();
    QCoreApplication::processEvents();
    auto* hp = window.findChild<NumericField*>(QStringLiteral("PROP(0)"));
    auto* offense = window.findChild<NumericField*>(QStringLiteral("PROP(14)"));
    QVERIFY(!HasOriginalMark(hp));
    QVERIFY(!HasOriginalMark(window.findChild<QWidget*>(QStringLiteral("Image1(3)"))));
    const QString was = hp->text();
    // The new HP is only in the field; selecting another enemy commits it, and only then does
    // entry 3's picture get a mark.
    hp->setText(QStringLiteral("1234"));
    window.selectEnemy(4);
    QCoreApplication::processEvents();
    QVERIFY(HasOriginalMark(window.findChild<QWidget*>(QStringLiteral("Image1(3)"))));
    window.selectEnemy(3);
    // The value returned to entry 3 was committed, so the field keeps its mark and shows the
    // earlier value.
    QVERIFY(HasOriginalMark(hp));
    QCOMPARE(hp->toolTip(), QStringLiteral("Original: ") + was);

    const FieldSpec& offenseField = EnemyTable.field(EnemyTable.fieldWithId(QStringLiteral("offense")));
    const qint64 at = EnemyTable.fieldStart(offenseField, 3)->value;
    // Flips the lowest bit of entry 3's offense byte directly in the file, outside the window.
    hack.poke(at, QByteArray(1, char(hack.byteAt(at) ^ 0x01)));
    // The window notices the file change later, so the check is retried until the mark appears or
    // the time runs out.
    QTRY_VERIFY(HasOriginalMark(offense));
    QCOMPARE(dialogs.shown.size(), 0);
  }

  // The chooser opens in the image's folder; what is no original of it is
  // refused with the reason and nothing is marked.
  void anotherGameOrSizeIsRefused_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("another game") << "title"
                                  << "another game";
    QTest::newRow("another size") << "size"
                                  << "game data is 0x200000 bytes";
  }
  void anotherGameOrSizeIsRefused() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    ScriptedDialogs dialogs;
    SyntheticImage hack;
    QByteArray other = hack.contents();
    // Overwrites 14 bytes of the copy with other text, at the offset this row calls the title.
    if (kind == QLatin1String("title")) other.replace(0x200 + 0xFFC0, 14, "SOME OTHER ONE");
    // Keeps 0x200200 bytes; the expected reason speaks of 0x200000, which is 0x200 less.
    if (kind == QLatin1String("size")) other.truncate(0x200200);
    const QString otherPath = WriteClean(hack, other);
    // The hack differs in HP, so any accepted original would mark that field.
    ChangeField(hack, EnemyTable, 3, "hp", 1234);
    EnemyWindow window(RomLocation::FromChosenFile(hack.path()));
    // The scripted open dialog answers with the wrong copy.
    dialogs.openAnswers << otherPath;
    window.findChild<QAction*>(QStringLiteral("compareOriginal"))->trigger();
    QCOMPARE(dialogs.openFolder, hack.folder());
    // Exactly one message is shown, and it must give the reason.
    QCOMPARE(dialogs.messages().size(), 1);
    QVERIFY2(dialogs.messages()[0].contains(reason), qPrintable(dialogs.messages()[0]));
    QCoreApplication::processEvents();
    const FieldSpec& hp = EnemyTable.field(EnemyTable.fieldWithId(QStringLiteral("hp")));
    QVERIFY(!HasOriginalMark(window.findChild<QWidget*>(hp.controlName())));
    // The refused copy is not remembered for the image.
    QVERIFY(OriginalChoices().forImage(hack.path()).isEmpty());
  }
};

QTEST_MAIN(TstWindowCompare)
#include "tst_window_compare.moc"
