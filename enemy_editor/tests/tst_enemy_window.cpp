// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit_actions.h"
#include "enemy_gallery.h"
#include "enemy_portraits.h"
#include "enemy_records.h"
#include "enemy_roster.h"
#include "enemy_window.h"
#include "image_helpers.h"
#include "item_picker.h"
#include "numeric_field.h"
#include "rom_chooser.h"
#include "scripted_dialogs.h"
#include "synthetic_image.h"
#include "url_opener.h"
#include "widget_helpers.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

using namespace varnel;
using namespace varnel::testing;

namespace {

constexpr qint64 kGatoStats = 0xC561E;
constexpr qint64 kGatoRewards = 0xC63FE;

// A window on a fresh synthetic image, with scripted dialogs.
struct Fixture {
  explicit Fixture(qint64 size = kSyntheticImageSize) : image(size) {
    window = std::make_unique<EnemyWindow>(RomLocation::FromChosenFile(image.path()));
    window->show();
  }

  template <typename T = QWidget>
  T* find(const QString& name) const {
    return Find<T>(window.get(), name);
  }
  NumericField* field(const QString& name) const { return find<NumericField>(name); }
  void click(int entry) const {
    QTest::mouseClick(find<EnemyPicture>(QStringLiteral("Image1(%1)").arg(entry)), Qt::LeftButton);
  }
  // The era page drawn in front at a point of the gallery.
  QString pageInFront() const {
    QWidget* w = window->childAt(QPoint(300, 390));
    while (w && !w->objectName().startsWith(QLatin1String("Frame1("))) w = w->parentWidget();
    return w ? w->objectName() : QString();
  }

  ScriptedDialogs dialogs;
  SyntheticImage image;
  std::unique_ptr<EnemyWindow> window;
};

QString Word(const SyntheticImage& image, qint64 at) { return QString::number(ReadWord(image, at)); }

// Where entry `entry`'s stats record lies in a synthetic image.
qint64 StatsOffset(const SyntheticImage& image, int entry) {
  return image.file().fileOffset(*EnemyTable.records[kStatsRecord](entry));
}

EnemyPicture* FocusedPicture() { return qobject_cast<EnemyPicture*>(QApplication::focusWidget()); }

void Hover(QWidget* picture) {
  QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), picture->mapToGlobal(QPointF(5, 5)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(picture, &move);
}

}  // namespace

class TstEnemyWindow : public QObject {
  Q_OBJECT
 private slots:
  // Undo and redo over a run of commits, by the keys in a field: the file
  // byte for byte as it was at each step, the enemy changed back shown.
  void undoAndRedoWalkTheCommits() {
    Fixture f;
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QList<QByteArray> files{f.image.contents()};
    f.field(QStringLiteral("PROP(0)"))->setText(QStringLiteral("1234"));
    f.click(5);
    files << f.image.contents();
    f.field(QStringLiteral("PROP(0)"))->setText(QStringLiteral("77"));
    f.field(QStringLiteral("PROP(14)"))->setText(QStringLiteral("9"));
    f.click(3);
    files << f.image.contents();
    QVERIFY(files[1] != files[0] && files[2] != files[1]);

    NumericField* field = f.field(QStringLiteral("PROP(15)"));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(DiffOffsets(files[1], f.image.contents()), QList<qint64>{});
    QCOMPARE(f.find<QLineEdit>(QStringLiteral("CharName"))->text(), QStringLiteral("Blue Shield"));
    QCOMPARE(f.field(QStringLiteral("PROP(0)"))->text(), Word(f.image, 0xC4E92));
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(DiffOffsets(files[0], f.image.contents()), QList<qint64>{});
    QCOMPARE(f.find<QLineEdit>(QStringLiteral("CharName"))->text(), QStringLiteral("Gato"));
    QCOMPARE(f.field(QStringLiteral("PROP(0)"))->text(), Word(f.image, kGatoStats));
    QTest::keyClick(field, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(DiffOffsets(files[1], f.image.contents()), QList<qint64>{});
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(DiffOffsets(files[2], f.image.contents()), QList<qint64>{});
    QCOMPARE(f.find<QLineEdit>(QStringLiteral("CharName"))->text(), QStringLiteral("Blue Shield"));
    QVERIFY(f.dialogs.shown.isEmpty());
    // Undo and Redo are in the window's context menu.
    QVERIFY(f.window->actions().contains(f.window->editActions()->undoAction()));
    QVERIFY(f.window->actions().contains(f.window->editActions()->redoAction()));
  }

  // Another program changes the shown enemy's HP: the field shows it within
  // a second; a value typed in another field stays, and a typed field the
  // other program changed too is asked about at its commit.
  void outsideChangesShowAndTypedValuesStay() {
    Fixture f;
    f.field(QStringLiteral("PROP(14)"))->setText(QStringLiteral("99"));
    f.field(QStringLiteral("PROP(15)"))->setText(QStringLiteral("98"));
    f.image.poke(kGatoStats, QByteArray("\x39\x05", 2));   // HP 1337
    f.image.poke(kGatoStats + 15, QByteArray("\x07", 1));  // DEFENSE 7
    QTRY_COMPARE_WITH_TIMEOUT(f.field(QStringLiteral("PROP(0)"))->text(), QStringLiteral("1337"), 1000);
    QCOMPARE(f.field(QStringLiteral("PROP(14)"))->text(), QStringLiteral("99"));
    QCOMPARE(f.field(QStringLiteral("PROP(15)"))->text(), QStringLiteral("98"));
    QVERIFY(f.dialogs.shown.isEmpty());
    f.dialogs.questionAnswers = {QStringLiteral("Keep File's Value")};
    f.click(5);
    QCOMPARE(f.dialogs.count(QStringLiteral("question")), 1);
    QVERIFY2(f.dialogs.shown[0].text.contains(QStringLiteral("the file now holds 7; you typed 98")),
             qPrintable(f.dialogs.shown[0].text));
    QCOMPARE(f.image.byteAt(kGatoStats + 14), std::uint8_t(99));
    QCOMPARE(f.image.byteAt(kGatoStats + 15), std::uint8_t(7));
    QCOMPARE(ReadWord(f.image, kGatoStats), 1337);
  }

  // A file removed under the window is reported once; nothing is written.
  void aRemovedImageIsReportedOnce() {
    Fixture f;
    QVERIFY(QFile::remove(f.image.path()));
    QTRY_COMPARE_WITH_TIMEOUT(f.dialogs.count(QStringLiteral("message")), 1, 1000);
    QVERIFY(f.dialogs.shown[0].text.contains(QStringLiteral("was removed")));
    f.field(QStringLiteral("PROP(0)"))->setText(QStringLiteral("5"));
    f.click(5);
    QTest::qWait(300);
    QCOMPARE(f.dialogs.shown.size(), 1);
    QVERIFY(!QFile::exists(f.image.path()));
  }

  // Ctrl+O commits the shown enemy, then the chooser: another image replaces
  // the open one, whose committed values stay; its name goes in the title.
  void openAnotherImage() {
    Fixture f;
    SyntheticImage second(kSyntheticImageSize, QStringLiteral("other.SMC"));
    f.field(QStringLiteral("PROP(0)"))->setText(QStringLiteral("4321"));
    bool chose = false;
    QTimer::singleShot(0, [&] {
      auto* chooser = qobject_cast<RomChooser*>(QApplication::activeModalWidget());
      if (!chooser) return;
      chose = true;
      chooser->chooseFile(second.path());
    });
    f.window->openAnother();
    QVERIFY(chose);
    QCOMPARE(ReadWord(f.image, kGatoStats), 4321);
    QCOMPARE(f.window->location().imagePath(), second.path());
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Varnel — other.SMC"));
    QCOMPARE(f.field(QStringLiteral("PROP(0)"))->text(), Word(second, kGatoStats));
    QVERIFY(second.changedOffsets().isEmpty());

    QTimer::singleShot(0, [] {
      if (QWidget* chooser = QApplication::activeModalWidget()) chooser->close();
    });
    f.window->openAnother();  // cancelled: the second image stays
    QCOMPARE(f.window->location().imagePath(), second.path());
  }

  void startShowsGato() {
    Fixture f;
    QCOMPARE(f.window->objectName(), QStringLiteral("Form1"));
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Varnel — game.SMC"));
    QCOMPARE(f.find<QLineEdit>(QStringLiteral("CharName"))->text(), QStringLiteral("Gato"));
    QCOMPARE(f.field(QStringLiteral("PROP(0)"))->text(), Word(f.image, kGatoStats));
    QCOMPARE(f.field(QStringLiteral("PROP(21)"))->text(), QString::number(f.image.byteAt(kGatoStats + 21)));
    QCOMPARE(f.field(QStringLiteral("PROP2(2)"))->text(), Word(f.image, kGatoRewards + 2));
    QCOMPARE(f.field(QStringLiteral("PROP2(6)"))->text(), QString::number(f.image.byteAt(kGatoRewards + 6)));
    QCOMPARE(f.pageInFront(), QStringLiteral("Frame1(0)"));
    QCOMPARE(f.find<QScrollBar>(QStringLiteral("MenuScroll"))->maximum(), 6);
    QCOMPARE(f.find<QScrollBar>(QStringLiteral("MenuScroll"))->value(), 0);
    QCOMPARE(f.find<QGroupBox>(QStringLiteral("PreviewFrame"))->height(), 153);
    QVERIFY(!f.find<QWidget>(QStringLiteral("ItemChanger(4)"))->isVisible());
    QVERIFY(f.dialogs.shown.isEmpty());
    QVERIFY(f.image.changedOffsets().isEmpty());  // the start-up selection writes nothing
    // Borders at start, then only under the mouse.
    QVERIFY(f.find<EnemyPicture>(QStringLiteral("Image1(0)"))->bordered());
    QVERIFY(!f.find<EnemyPicture>(QStringLiteral("Image1(50)"))->bordered());
    Hover(f.find<QWidget>(QStringLiteral("Image1(5)")));
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Varnel - Blue Shield — game.SMC"));
    for (int i = 0; i < kEnemyCount; ++i) {
      QCOMPARE(f.find<EnemyPicture>(QStringLiteral("Image1(%1)").arg(i))->bordered(), i == 5);
    }
  }

  void captionTooltipsNameTheFieldsBytes() {
    Fixture f;
    QString techTip;
    for (QLabel* label : f.window->findChildren<QLabel*>()) {
      if (label->text() == QLatin1String("TECH=")) techTip = label->toolTip();
    }
    QCOMPARE(techTip, QStringLiteral("+6"));
    QCOMPARE(f.find<QPushButton>(QStringLiteral("Command1(4)"))->toolTip(), QStringLiteral("+4"));
    QCOMPARE(f.find<QPushButton>(QStringLiteral("Command1(5)"))->toolTip(), QStringLiteral("+5"));
  }

  void portraitsAreDistinct() {
    QSet<QByteArray> seen;
    for (int i = 0; i < kEnemyCount; ++i) {
      const QImage picture = EnemyPortrait(i).toImage();
      const QByteArray key(reinterpret_cast<const char*>(picture.constBits()), picture.sizeInBytes());
      QVERIFY2(!seen.contains(key), qPrintable(QString::number(i)));
      seen.insert(key);
    }
    // Tank Head, Grinder and Dragon Tank touch, forming one picture.
    const QRect grinder(EnemyPicturePosition(9), EnemyPictureSize(9));
    const QRect tank(EnemyPicturePosition(10), EnemyPictureSize(10));
    const QRect head(EnemyPicturePosition(8), EnemyPictureSize(8));
    QCOMPARE(grinder.right() + 1, tank.left());
    QCOMPARE(tank.right() + 1, head.left());
    QCOMPARE(grinder.top(), head.top());
  }

  void clickCommitsTheShownEnemyAndShowsTheNext() {
    Fixture f;
    const std::uint8_t offense = std::uint8_t(f.image.byteAt(kGatoStats + 14) ^ 0x55);
    f.field(QStringLiteral("PROP(14)"))->setText(QString::number(offense));
    f.click(5);
    QCOMPARE(f.image.changedOffsets(), QList<qint64>{kGatoStats + 14});
    QCOMPARE(f.image.byteAt(kGatoStats + 14), offense);
    QCOMPARE(f.find<QLineEdit>(QStringLiteral("CharName"))->text(), QStringLiteral("Blue Shield"));
    QCOMPARE(f.field(QStringLiteral("PROP(0)"))->text(), Word(f.image, 0xC4E92));
    QCOMPARE(f.field(QStringLiteral("PROP2(0)"))->text(), Word(f.image, 0xC61B9));
    QCOMPARE(f.pageInFront(), QStringLiteral("Frame1(0)"));
  }

  // A click that commits opens the image once: the write (the first one's
  // backup taken under the same lock); the file's stamp is then the one the
  // write left, so the values shown are the file's without a reread. A
  // click that commits nothing opens nothing. The window's own write does
  // not come back as another program's change.
  void aCommittingClickOpensTheImageOnce() {
    Fixture f;
    for (const int next : {5, 3}) {
      f.field(QStringLiteral("PROP(14)"))->setText(QString::number(next));
      int before = ImageOpensForTesting();
      f.click(next);
      QTest::qWait(400);  // past the watch's settling time
      QCOMPARE(ImageOpensForTesting() - before, 1);
      // Back to the enemy written, and on again: the value written is shown.
      before = ImageOpensForTesting();
      f.click(next == 5 ? 3 : 5);
      QCOMPARE(f.field(QStringLiteral("PROP(14)"))->text(), QString::number(next));
      f.click(next);
      QCOMPARE(ImageOpensForTesting() - before, 0);
    }
    QVERIFY(QFile::exists(f.image.path() + QStringLiteral(".bak")));
    QVERIFY(f.dialogs.shown.isEmpty());
  }

  // Another program's write between two clicks gives the file a new stamp:
  // the next click reads it again and shows the file's value, before the
  // watch has looked.
  void aClickAfterAnotherProgramsWriteShowsTheFile() {
    Fixture f;
    f.click(5);
    QTest::qWait(20);  // past a tick of the file clock
    const std::uint8_t offense = std::uint8_t(f.image.byteAt(kGatoStats + 14) ^ 0x55);
    f.image.poke(kGatoStats + 14, QByteArray(1, char(offense)));
    const int before = ImageOpensForTesting();
    f.click(3);
    QCOMPARE(ImageOpensForTesting() - before, 1);
    QCOMPARE(f.field(QStringLiteral("PROP(14)"))->text(), QString::number(offense));
  }

  // Undo and Redo are enabled only when there is a step that way, and name it.
  void undoAndRedoNameTheirStep() {
    Fixture f;
    QAction* undo = f.window->editActions()->undoAction();
    QAction* redo = f.window->editActions()->redoAction();
    QVERIFY(!undo->isEnabled());
    QVERIFY(!redo->isEnabled());
    f.field(QStringLiteral("PROP(0)"))->setText(QStringLiteral("1234"));
    f.click(5);
    QVERIFY(undo->isEnabled());
    QCOMPARE(undo->text(), QStringLiteral("&Undo HP of Gato"));
    QVERIFY(!redo->isEnabled());
    undo->trigger();
    QVERIFY(!undo->isEnabled());
    QVERIFY(redo->isEnabled());
    QCOMPARE(redo->text(), QStringLiteral("&Redo HP of Gato"));
    QCOMPARE(f.image.contents(), f.image.original());
  }

  // With nothing to undo, Ctrl+Z in a field is the field's own undo of
  // typing: nothing is written.
  void withNothingToUndoTheFieldUndoesTyping() {
    Fixture f;
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    NumericField* field = f.field(QStringLiteral("PROP(14)"));
    field->setFocus();
    const QString shown = field->text();
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("9"));
    QCOMPARE_NE(field->text(), shown);
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(field->text(), shown);
    QCOMPARE(f.image.contents(), f.image.original());
  }

  void clickOnTheShownPictureCommitsAndReloads() {
    Fixture f;
    f.field(QStringLiteral("PROP(16)"))->setText(QStringLiteral("300"));
    f.field(QStringLiteral("PROP(0)"))->setText(QStringLiteral("70000"));
    QCOMPARE(f.field(QStringLiteral("PROP(16)"))->colour(), FieldColour::Red);
    f.click(3);
    QCOMPARE(f.field(QStringLiteral("PROP(16)"))->text(), QStringLiteral("255"));
    QCOMPARE(f.field(QStringLiteral("PROP(16)"))->colour(), FieldColour::White);
    QCOMPARE(f.field(QStringLiteral("PROP(0)"))->text(), QStringLiteral("65535"));
    QCOMPARE(f.image.byteAt(kGatoStats + 16), std::uint8_t(255));
    QCOMPARE(Word(f.image, kGatoStats), QStringLiteral("65535"));
    for (qint64 at : f.image.changedOffsets())
      QVERIFY(at == kGatoStats + 16 || at == kGatoStats || at == kGatoStats + 1);
  }

  void entryWithoutRewardsNeverWritesThem() {
    Fixture f;
    f.click(8);  // Tank Head
    for (int offset : {0, 2, 4, 5, 6})
      QVERIFY(!f.field(QStringLiteral("PROP2(%1)").arg(offset))->isEnabled());
    QVERIFY(f.field(QStringLiteral("PROP(0)"))->isEnabled());
    QCOMPARE(f.field(QStringLiteral("PROP2(4)"))->text(), QStringLiteral("0"));
    auto* button = f.find<QPushButton>(QStringLiteral("Command1(4)"));
    QVERIFY(button->isEnabled());
    button->click();
    auto* picker = f.find<ItemPicker>(QStringLiteral("ItemChanger(4)"));
    QVERIFY(picker->isVisible());
    QVERIFY(!f.find<QWidget>(QStringLiteral("ItemChanger(5)"))->isVisible());
    picker->choose(61);
    QCOMPARE(f.field(QStringLiteral("PROP2(4)"))->text(), QStringLiteral("61"));
    QVERIFY(!picker->isVisible());
    f.image.rebase();
    f.click(8);
    f.click(3);
    QVERIFY(f.image.changedOffsets().isEmpty());  // same stats written back, no rewards at all
    QCOMPARE(f.window->tables().values(0).row(8)[std::size_t(EnemyTable.fieldWithId(QStringLiteral("item")))],
             61);
  }

  // Gato shown, HP changed by a hex editor, a click: the HP stays, and
  // the click's own commit writes what the user typed elsewhere.
  void anOutsideChangeSurvivesAClick() {
    Fixture f;
    f.image.poke(kGatoStats, QByteArray("\xE8\x03", 2));  // 1000
    f.image.rebase();
    f.field(QStringLiteral("PROP(15)"))->setText(QStringLiteral("9"));
    f.click(5);
    QCOMPARE(Word(f.image, kGatoStats), QStringLiteral("1000"));
    const bool same = f.image.original().at(kGatoStats + 15) == char(9);
    QCOMPARE(f.image.changedOffsets(), same ? QList<qint64>{} : QList<qint64>{kGatoStats + 15});
    f.click(3);
    QCOMPARE(f.field(QStringLiteral("PROP(0)"))->text(), QStringLiteral("1000"));
    QCOMPARE(f.field(QStringLiteral("PROP(15)"))->text(), QStringLiteral("9"));
    QVERIFY(f.dialogs.shown.isEmpty());
  }

  void itemPickedIntoARecordLandsAtTheNextCommit() {
    Fixture f;
    f.find<QPushButton>(QStringLiteral("Command1(5)"))->click();
    f.find<ItemPicker>(QStringLiteral("ItemChanger(5)"))->choose(217);
    QCOMPARE(f.field(QStringLiteral("PROP2(5)"))->text(), QStringLiteral("217"));
    QVERIFY(f.image.changedOffsets().isEmpty());
    f.click(0);
    const bool same = f.image.original().at(kGatoRewards + 5) == char(217);
    QCOMPARE(f.image.changedOffsets(), same ? QList<qint64>{} : QList<qint64>{kGatoRewards + 5});
    QCOMPARE(f.image.byteAt(kGatoRewards + 5), std::uint8_t(217));
  }

  void addressMessages_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("text");
    QTest::newRow("Gato") << kSyntheticImageSize << 3 << "HP Address = C561E\r\nEXP Address = C63FE";
    QTest::newRow("Tank Head") << kSyntheticImageSize << 8 << "HP Address = C588B\r\nEXP Address = 0";
    QTest::newRow("Gato, headerless")
        << kHeaderlessImageSize << 3 << "HP Address = C541E\r\nEXP Address = C61FE";
  }
  void addressMessages() {
    QFETCH(qint64, size);
    QFETCH(int, entry);
    QFETCH(QString, text);
    Fixture f(size);
    f.find<QCheckBox>(QStringLiteral("ShowAddresses1"))->setChecked(true);
    f.click(entry);
    QCOMPARE(f.dialogs.messages(), QStringList{text});
    QCOMPARE(f.dialogs.shown.first().title, QStringLiteral("Varnel"));
  }

  void closingSavesWithoutAMessage() {
    Fixture f;
    f.find<QCheckBox>(QStringLiteral("ShowAddresses1"))->setChecked(true);
    f.click(130);  // Magus
    f.dialogs.shown.clear();
    f.field(QStringLiteral("PROP(15)"))->setText(QStringLiteral("7"));
    QVERIFY(f.window->close());
    QVERIFY(f.dialogs.shown.isEmpty());
    QCOMPARE(f.image.byteAt(0xC5F76 + 15), std::uint8_t(7));
  }

  void scrollingShowsAPageAndKeepsTheSelection() {
    Fixture f;
    f.field(QStringLiteral("PROP(6)"))->setText(QStringLiteral("12"));
    f.find<QScrollBar>(QStringLiteral("MenuScroll"))->setValue(6);
    QCOMPARE(f.pageInFront(), QStringLiteral("Frame1(6)"));
    QCOMPARE(f.find<QGroupBox>(QStringLiteral("Frame1(6)"))->title(), QStringLiteral("Lavos"));
    QCOMPARE(f.find<QLineEdit>(QStringLiteral("CharName"))->text(), QStringLiteral("Gato"));
    QCOMPARE(f.field(QStringLiteral("PROP(6)"))->text(), QStringLiteral("12"));
    QVERIFY(f.image.changedOffsets().isEmpty());
  }

  void typedLettersNeverReachAField() {
    Fixture f;
    NumericField* hp = f.field(QStringLiteral("PROP(0)"));
    hp->setFocus();
    hp->clear();
    f.find<QPushButton>(QStringLiteral("Command1(4)"))->click();
    QTest::keyClicks(hp, QStringLiteral("a1 b-2.x3"));
    QCOMPARE(hp->text(), QStringLiteral("123"));
    QVERIFY(!f.find<QWidget>(QStringLiteral("ItemChanger(4)"))->isVisible());
    // Even with the focus on a button, nothing typed reaches anything.
    auto* scroll = f.find<QScrollBar>(QStringLiteral("MenuScroll"));
    QTest::keyClicks(scroll, QStringLiteral("q"));
    QCOMPARE(hp->text(), QStringLiteral("123"));
  }

  // Without a mouse: to another enemy in the gallery, chosen with Enter;
  // a value typed into HP; the next enemy chosen with Space commits it.
  void keyboardAloneSelectsEditsAndCommits() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Image1(3)"));  // Gato, shown
    QCOMPARE(f.window->windowTitle(), QStringLiteral("Varnel — game.SMC"));  // a window's focus names nothing
    PressKey(Qt::Key_Right);
    EnemyPicture* next = FocusedPicture();
    QVERIFY(next && next->entry() != 3);
    const QString name = QString::fromUtf8(RosterEntry(next->entry()).name);
    QCOMPARE(f.window->windowTitle(),
             QStringLiteral("Varnel - ") + name + QStringLiteral(" — game.SMC"));  // as the mouse over it
    QVERIFY(f.image.changedOffsets().isEmpty());                                   // moving chooses nothing
    PressKey(Qt::Key_Return);
    QCOMPARE(f.window->tables().currentEntry(), next->entry());
    QCOMPARE(f.find<QLineEdit>(QStringLiteral("CharName"))->text(), name);

    QVERIFY(TabTo(QStringLiteral("PROP(0)")));
    PressKey(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4321"));
    QVERIFY(TabTo(next->objectName(), true));  // back to the gallery, on the enemy shown
    PressKey(Qt::Key_Right);
    const int third = FocusedPicture()->entry();
    PressKey(Qt::Key_Space);
    QCOMPARE(f.window->tables().currentEntry(), third);
    const qint64 hp = StatsOffset(f.image, next->entry());
    QVERIFY(!f.image.changedOffsets().isEmpty());
    for (const qint64 changed : f.image.changedOffsets()) QVERIFY(changed == hp || changed == hp + 1);
    QCOMPARE(ReadWord(f.image, hp), 4321);
  }

  void keyboardTurnsTheEraPages() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    PressKey(Qt::Key_PageDown);
    QCOMPARE(f.pageInFront(), QStringLiteral("Frame1(1)"));
    EnemyPicture* picture = FocusedPicture();
    QVERIFY(picture);
    QCOMPARE(RosterEntry(picture->entry()).page, 1);  // the keyboard stays in the gallery
    QVERIFY(TabTo(QStringLiteral("MenuScroll")));
    auto* scroll = f.find<QScrollBar>(QStringLiteral("MenuScroll"));
    QCOMPARE(scroll->value(), 1);
    PressKey(Qt::Key_Right);  // the arrows go the way they point
    QCOMPARE(f.pageInFront(), QStringLiteral("Frame1(2)"));
    PressKey(Qt::Key_Left);
    QCOMPARE(f.pageInFront(), QStringLiteral("Frame1(1)"));
    PressKey(Qt::Key_End);
    QCOMPARE(f.pageInFront(), QStringLiteral("Frame1(6)"));
    QCOMPARE(scroll->accessibleDescription(), QStringLiteral("Lavos"));
    // Back in the gallery the stop is on the page in front.
    QVERIFY(TabTo(QStringLiteral("MenuScroll")));
    PressKey(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(RosterEntry(FocusedPicture()->entry()).page, 6);
    QCOMPARE(f.window->tables().currentEntry(), 3);  // turning pages chose nothing
  }

  void keyboardChoosesAnItemFromItsList() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QVERIFY(TabTo(QStringLiteral("Command1(4)")));
    PressKey(Qt::Key_Space);
    auto* picker = f.find<ItemPicker>(QStringLiteral("ItemChanger(4)"));
    QVERIFY(picker->isVisible());
    QTRY_VERIFY(picker->view()->isVisible());
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Return);
    QVERIFY(!picker->isVisible());
    QVERIFY(picker->currentIndex() >= 0);
    QCOMPARE(f.field(QStringLiteral("PROP2(4)"))->text(), QString::number(picker->currentIndex()));
    QCOMPARE(QApplication::focusWidget(), f.field(QStringLiteral("PROP2(4)")));  // typing goes on there
  }

  // Ctrl+W closes the window and Ctrl+Q quits, both as the close box does:
  // the value typed is committed first, and nothing else in the file moves.
  void keyboardClosesAfterCommitting_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl+W") << int(Qt::Key_W);
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q);
  }
  void keyboardClosesAfterCommitting() {
    QFETCH(int, key);
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QVERIFY(TabTo(QStringLiteral("PROP(0)")));
    PressKey(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("4321"));
    PressKey(key, Qt::ControlModifier);
    QVERIFY(!f.window->isVisible());
    const qint64 hp = StatsOffset(f.image, 3);
    QByteArray expected = f.image.original();
    expected[hp] = char(4321 & 0xFF);
    expected[hp + 1] = char(4321 >> 8);
    QCOMPARE(f.image.changedOffsets(), DiffOffsets(f.image.original(), expected));
    QVERIFY(f.dialogs.shown.isEmpty());
  }

  // Escape in an open item list puts the list and its picker away and gives
  // the keys back to the field; it never closes the window.
  void escapeClosesThePickerNotTheWindow() {
    Fixture f;
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QVERIFY(TabTo(QStringLiteral("Command1(4)")));
    PressKey(Qt::Key_Space);
    auto* picker = f.find<ItemPicker>(QStringLiteral("ItemChanger(4)"));
    QTRY_VERIFY(picker->view()->isVisible());
    PressKey(Qt::Key_Escape);
    QTRY_VERIFY(!picker->view()->isVisible());
    QVERIFY(!picker->isVisible());
    QCOMPARE(QApplication::focusWidget(), f.field(QStringLiteral("PROP2(4)")));
    PressKey(Qt::Key_Escape);
    QVERIFY(f.window->isVisible());
    QVERIFY(f.image.changedOffsets().isEmpty());
  }

  void keyboardReachesTheSwitchTheGuideAndAbout() {
    Fixture f;
    QList<QUrl> opened;
    const UrlOpener previous = InstallUrlOpener([&opened](const QUrl& url) {
      opened << url;
      return true;
    });
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    QVERIFY(TabTo(QStringLiteral("ShowAddresses1")));
    PressKey(Qt::Key_Space);
    QVERIFY(f.find<QCheckBox>(QStringLiteral("ShowAddresses1"))->isChecked());
    PressKey(Qt::Key_F1);
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened[0].toLocalFile().endsWith(QLatin1String("/share/doc/varnel-suite/user-guide.md")));
    f.find<QAction>(QStringLiteral("mnuabout"))->trigger();
    QCOMPARE(f.dialogs.shown.last().title, QStringLiteral("About Varnel"));
    QVERIFY(f.dialogs.shown.last().text.endsWith(QDir::toNativeSeparators(f.image.path())));
    QCOMPARE(f.window->contextMenuPolicy(), Qt::ActionsContextMenu);
    InstallUrlOpener(previous);
  }

  void failedCommitOffersRetryAndKeepsTheTyping() {
    Fixture f;
    f.field(QStringLiteral("PROP(20)"))->setText(QStringLiteral("42"));
    f.image.setWritable(false);
    f.dialogs.failureAnswers = {FailureChoice::Retry};
    f.dialogs.onFailure = [&] { f.image.setWritable(true); };
    f.click(0);
    QCOMPARE(f.dialogs.count(QStringLiteral("failure")), 1);
    QCOMPARE(f.dialogs.quitCode, -1);
    QCOMPARE(f.image.byteAt(kGatoStats + 20), std::uint8_t(42));
    QCOMPARE(f.find<QLineEdit>(QStringLiteral("CharName"))->text(), QStringLiteral("Hetake"));
  }
};

QTEST_MAIN(TstEnemyWindow)
#include "tst_enemy_window.moc"
