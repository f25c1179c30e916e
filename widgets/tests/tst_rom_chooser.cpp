// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "drag_and_drop.h"
#include "file_drop.h"
#include "recent_images.h"
#include "rom_chooser.h"
#include "scripted_dialogs.h"
#include "synthetic_image.h"
#include "widget_helpers.h"

#include <QSignalSpy>
#include <QtTest>
#include <QtWidgets>

using namespace varnel;
using namespace varnel::testing;

namespace {

// kEnd is passed unchanged to every RomChooser constructor, ChooseImage call and Choose call in
// these tests, so no test depends on a particular value of it.
constexpr RomOffset kEnd(0xC8000);

// Creates or truncates the file and fills it with size bytes of 'x'. A failed QVERIFY here returns
// only from this helper, so the calling test keeps running but has already been marked as failed.
void WriteFile(const QString& path, qint64 size) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(size, 'x'));
}

// Looks up a list by object name. It returns null when the chooser has no such child, which the
// recent-list test uses to check that the list is absent.
QListWidget* List(RomChooser& chooser, const char* name) {
  return chooser.findChild<QListWidget*>(QString::fromLatin1(name));
}

// Collects item texts in row order, so a comparison checks sorting as well as membership. The list
// must not be null.
QStringList Texts(const QListWidget* list) {
  QStringList texts;
  for (int row = 0; row < list->count(); ++row) texts << list->item(row)->text();
  return texts;
}

// A double-click on the line of `text`, as the user makes it.
void DoubleClick(QListWidget* list, const QString& text) {
  // Exactly one exact match is required, so an ambiguous name fails here instead of clicking the
  // wrong row. QVERIFY2 prints the text when it fails.
  const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
  QVERIFY2(found.size() == 1, qPrintable(text));
  // Scrolling first keeps the item's centre inside the viewport, so the click can hit it when the
  // list is longer than the view.
  list->scrollToItem(found.first());
  const QPoint at = list->visualItemRect(found.first()).center();
  // The plain click selects the row before the double-click arrives, as a user's first click
  // would.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

// Notes and closes every chooser shown modally while it lives.
struct ModalChooserWatch {
  // Each 5 ms tick looks at the active modal widget and acts only on a RomChooser. The timer fires
  // only while an event loop runs, so it acts inside the modal loop that the code under test
  // enters, and the watch must exist before that call.
  ModalChooserWatch() {
    QObject::connect(&timer, &QTimer::timeout, [this] {
      auto* chooser = qobject_cast<RomChooser*>(QApplication::activeModalWidget());
      if (!chooser) return;
      // The folder is read before close(), so the list records the folder the chooser was showing
      // when it appeared.
      folders << chooser->folder();
      chooser->close();
    });
    timer.start(5);
  }
  QStringList folders;
  QTimer timer;
};

}  // namespace

// QTEST_MAIN runs each private slot as a test. Each slot whose name ends in _data declares columns
// and rows, and the slot of the same name without _data runs once per row, reading the row with
// QFETCH.
class TstRomChooser : public QObject {
  Q_OBJECT
 private slots:
  void windowAndControls() {
    QTemporaryDir dir;
    RomChooser chooser(kEnd, dir.path());
    QCOMPARE(chooser.objectName(), QStringLiteral("CF1"));
    QCOMPARE(chooser.windowTitle(), QStringLiteral("Open"));
    // Equal minimum and maximum sizes mean the window cannot be resized, and its size matches the
    // one checked on the line above.
    QCOMPARE(chooser.size(), QSize(385, 275));
    QCOMPARE(chooser.minimumSize(), chooser.maximumSize());
    // At start-up it is the program's window: one the desktop lists and minimises.
    QCOMPARE(chooser.windowType(), Qt::Window);
    QVERIFY(chooser.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(chooser.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(chooser.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(chooser.palette().color(QPalette::Window), QColor(255, 128, 128));

    // The same light red is expected for both lists and for the CANCEL button.
    const QColor lightRed(255, 192, 192);
    QListWidget* dirs = List(chooser, "Dir1");
    QListWidget* files = List(chooser, "File1");
    QVERIFY(dirs && files);
    // The folder list spans x 0 to 192, because a width of 193 starts at 0. The file list starts
    // at 192, so the two lists share one column, and 192 + 193 = 385 reaches the window's full
    // width.
    QCOMPARE(dirs->geometry(), QRect(0, 0, 193, 246));
    QCOMPARE(files->geometry(), QRect(192, 0, 193, 246));
    for (QListWidget* list : {dirs, files}) {
      QCOMPARE(list->palette().color(QPalette::Base), lightRed);
      QCOMPARE(list->palette().color(QPalette::Text), QColor(Qt::black));
    }
    auto* cancel = chooser.findChild<QPushButton*>(QStringLiteral("Command1(0)"));
    auto* open = chooser.findChild<QPushButton*>(QStringLiteral("Command1(1)"));
    QVERIFY(cancel && open);
    QCOMPARE(cancel->text(), QStringLiteral("CANCEL"));
    // CANCEL starts at y 248, just under the lists, which end at 0 + 246. It then ends at 273,
    // inside the 275-pixel height.
    QCOMPARE(cancel->geometry(), QRect(144, 248, 113, 25));
    QCOMPARE(cancel->palette().color(QPalette::Button), lightRed);
    QCOMPARE(cancel->palette().color(QPalette::ButtonText), QColor(Qt::black));
    QCOMPARE(open->text(), QStringLiteral("OPEN"));
    // Visibility is checked after show(), because any widget reports itself hidden before its
    // window is shown. OPEN exists but stays hidden and disabled.
    chooser.show();
    QVERIFY(!open->isVisible());
    QVERIFY(!open->isEnabled());
  }

  // Files qualify by their last suffix in any case. "game.SMC.bak" ends in .bak, and "notes" and
  // "smc" have no suffix, so all three are left out. The directory "folder.SMC" goes to the folder
  // list because it is a directory, whatever its name.
  void listsImagesWhateverTheCase() {
    QTemporaryDir dir;
    for (const char* name : {"x.SMC", "y.smc", "z.sfc", "W.SfC", "a.txt", "game.SMC.bak", "notes", "smc"})
      WriteFile(dir.filePath(QString::fromLatin1(name)), 10);
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.SMC")));
    RomChooser chooser(kEnd, dir.path());
    QCOMPARE(Texts(List(chooser, "File1")), (QStringList{"W.SfC", "x.SMC", "y.smc", "z.sfc"}));
    const QStringList dirs = Texts(List(chooser, "Dir1"));
    // mid(1) skips the first folder entry, whose text this test leaves unchecked. The remaining
    // entries start with ".." and then list subfolders alphabetically.
    QCOMPARE(dirs.mid(1), (QStringList{"..", "folder.SMC", "sub"}));
    // folder() is compared against an absolute path, so the chooser must report its folder in
    // absolute form.
    QCOMPARE(chooser.folder(), QDir(dir.path()).absolutePath());
  }

  // Entering "sub" must refresh both lists. Going back with ".." must restore the parent's file
  // list.
  void doubleClickEntersADirectory() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("sub/deeper")));
    WriteFile(dir.filePath(QStringLiteral("top.SMC")), 10);
    WriteFile(dir.filePath(QStringLiteral("sub/inner.smc")), 10);
    RomChooser chooser(kEnd, dir.path());
    chooser.show();
    QListWidget* dirs = List(chooser, "Dir1");
    DoubleClick(dirs, QStringLiteral("sub"));
    QCOMPARE(chooser.folder(), QDir(dir.filePath(QStringLiteral("sub"))).absolutePath());
    QCOMPARE(Texts(List(chooser, "File1")), QStringList{"inner.smc"});
    // "deeper" appears because it is a subfolder. inner.smc is a file, so it appears only in the
    // file list.
    QCOMPARE(Texts(dirs).mid(1), (QStringList{"..", "deeper"}));
    DoubleClick(dirs, QStringLiteral(".."));
    QCOMPARE(chooser.folder(), QDir(dir.path()).absolutePath());
    QCOMPARE(Texts(List(chooser, "File1")), QStringList{"top.SMC"});
  }

  // At the filesystem root there is nowhere to go up to, so ".." must be absent and the folder
  // stays "/".
  void rootFolderHasNoWayUp() {
    RomChooser chooser(kEnd, QStringLiteral("/"));
    QCOMPARE(chooser.folder(), QStringLiteral("/"));
    QVERIFY(!Texts(List(chooser, "Dir1")).contains(QStringLiteral("..")));
  }

  void startsInTheCurrentDirectory() {
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    // With no folder argument, the chooser takes the process's current directory. Restoring that
    // directory straight after construction shows it is read while the chooser is being built, not
    // later.
    RomChooser chooser(kEnd);
    QDir::setCurrent(before);
    QCOMPARE(chooser.folder(), QDir(dir.path()).absolutePath());
  }

  void chosenFilePath_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("stem");
    // A separator is added only when the folder lacks one. "/" with "x.SMC" gives "/x.SMC", not
    // "//x.SMC", and the stem drops just the extension, giving "/x".
    QTest::newRow("root: one separator") << "/"
                                         << "x.SMC"
                                         << "/x.SMC"
                                         << "/x";
    QTest::newRow("folder") << "/home/u"
                            << "x.SMC"
                            << "/home/u/x.SMC"
                            << "/home/u/x";
    // A trailing separator on the folder is not doubled: "/home/u/" with "x.SMC" gives
    // "/home/u/x.SMC".
    QTest::newRow("folder ending in a separator") << "/home/u/"
                                                  << "x.SMC"
                                                  << "/home/u/x.SMC"
                                                  << "/home/u/x";
    QTest::newRow("lower case") << "/a"
                                << "game.smc"
                                << "/a/game.smc"
                                << "/a/game";
  }
  void chosenFilePath() {
    QFETCH(QString, folder);
    QFETCH(QString, name);
    QFETCH(QString, path);
    QFETCH(QString, stem);
    // ChosenFilePath is static. FromChosenFile splits the joined path into a stem and an
    // extension, and imagePath() must rebuild exactly the same path, so the round trip is checked
    // as well.
    QCOMPARE(RomChooser::ChosenFilePath(folder, name), path);
    const RomLocation location = RomLocation::FromChosenFile(path);
    QCOMPARE(location.stem, stem);
    QCOMPARE(location.imagePath(), path);
  }

  void doubleClickChoosesTheFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<qint64>("size");
    // Each row gives the file name, the extension expected back with its case unchanged, and the
    // image size. The .sfc row uses kHeaderlessImageSize.
    QTest::newRow("x.SMC") << "x.SMC"
                           << ".SMC" << kSyntheticImageSize;
    QTest::newRow("lower-case x.smc") << "x.smc"
                                      << ".smc" << kSyntheticImageSize;
    QTest::newRow("headerless x.sfc") << "x.sfc"
                                      << ".sfc" << kHeaderlessImageSize;
  }
  void doubleClickChoosesTheFile() {
    QFETCH(QString, name);
    QFETCH(QString, extension);
    QFETCH(qint64, size);
    ScriptedDialogs dialogs;
    SyntheticImage image(size, name);
    RomChooser chooser(kEnd, image.folder());
    QSignalSpy accepted(&chooser, &QDialog::accepted);
    chooser.show();
    DoubleClick(List(chooser, "File1"), name);
    // Double-clicking a good file accepts the dialog once and hides it, without any recorded
    // dialog.
    QCOMPARE(accepted.count(), 1);
    QVERIFY(!chooser.isVisible());
    // The stem is the file's absolute folder plus "x", without the extension. The extension is
    // kept separately, exactly as it was written in the name.
    QVERIFY(chooser.location().stem.endsWith(QStringLiteral("/x")));
    QCOMPARE(chooser.location().stem, QDir(image.folder()).absoluteFilePath(QStringLiteral("x")));
    QCOMPARE(chooser.location().extension, extension);
    QCOMPARE(chooser.location().imagePath(), QDir(image.folder()).absoluteFilePath(name));
    QVERIFY(QFileInfo::exists(chooser.location().imagePath()));
    QCOMPARE(image.changedOffsets(), QList<qint64>{});
    QCOMPARE(dialogs.shown.size(), 0);
  }

  // Another game's image is named, and only Open Anyway opens it; Cancel
  // leaves the chooser open for another choice.
  void anotherGamesImageAsksFirst_data() {
    QTest::addColumn<QString>("answer");
    QTest::newRow("Open Anyway") << "Open Anyway";
    QTest::newRow("Cancel") << "Cancel";
  }
  // The expected number of question dialogs is one for either scripted answer. The answer only
  // decides whether the chooser accepts.
  void anotherGamesImageAsksFirst() {
    QFETCH(QString, answer);
    ScriptedDialogs dialogs;
    dialogs.questionAnswers = {answer};
    SyntheticImage image;
    // The two-argument QByteArray constructor copies exactly 21 bytes: the title plus trailing
    // spaces, with no terminating zero byte written into the image.
    image.poke(0x101C0, QByteArray("SECRET OF MANA       ", 21));
    image.rebase();
    RomChooser chooser(kEnd, image.folder());
    QSignalSpy accepted(&chooser, &QDialog::accepted);
    chooser.show();
    DoubleClick(List(chooser, "File1"), QStringLiteral("game.SMC"));
    QCOMPARE(dialogs.count(QStringLiteral("question")), 1);
    // The question quotes the title with its trailing padding removed.
    QVERIFY(dialogs.shown[0].text.contains(QStringLiteral("internal title 'SECRET OF MANA'")));
    // One flag drives every later check. "Open Anyway" gives one accept, a hidden chooser and a
    // location. "Cancel" gives no accept, a chooser still shown and an empty location.
    const bool opened = answer == QLatin1String("Open Anyway");
    QCOMPARE(accepted.count(), opened ? 1 : 0);
    QCOMPARE(chooser.isVisible(), !opened);
    QCOMPARE(chooser.location().isEmpty(), !opened);
    QCOMPARE(image.changedOffsets(), QList<qint64>{});
  }

  void cancelTouchesNothing() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    RomChooser chooser(kEnd, image.folder());
    QSignalSpy rejected(&chooser, &QDialog::rejected);
    chooser.show();
    // Selecting a file alone must set no location; only opening does.
    List(chooser, "File1")->setCurrentRow(0);  // a file selected, then Cancel
    // Command1(0) is CANCEL. Clicking it rejects the dialog, and no message appears.
    QTest::mouseClick(chooser.findChild<QPushButton*>(QStringLiteral("Command1(0)")), Qt::LeftButton);
    QCOMPARE(rejected.count(), 1);
    QVERIFY(!chooser.isVisible());
    QVERIFY(chooser.location().isEmpty());
    QCOMPARE(image.changedOffsets(), QList<qint64>{});
    QCOMPARE(dialogs.shown.size(), 0);
  }

  // The close box, Escape, Ctrl+W and Ctrl+Q all cancel.
  void closeBoxIsCancel_data() {
    QTest::addColumn<int>("key");  // 0: the close box
    QTest::addColumn<int>("modifiers");
    QTest::newRow("close box") << 0 << int(Qt::NoModifier);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
    QTest::newRow("Ctrl+W") << int(Qt::Key_W) << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << int(Qt::ControlModifier);
  }
  void closeBoxIsCancel() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    SyntheticImage image;
    RomChooser chooser(kEnd, image.folder());
    QSignalSpy rejected(&chooser, &QDialog::rejected);
    chooser.show();
    // Key 0 is the close box. close() returns true only if the close was accepted, and it must
    // count as a rejection.
    if (key == 0) {
      QVERIFY(chooser.close());
    } else {
      // The window must be active so that focusWidget() lies inside the chooser; otherwise the key
      // could go nowhere or to another window.
      QVERIFY(QTest::qWaitForWindowActive(&chooser));
      QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    QVERIFY(!chooser.isVisible());
    QCOMPARE(rejected.count(), 1);
    QCOMPARE(chooser.result(), int(QDialog::Rejected));
    QVERIFY(chooser.location().isEmpty());
    QCOMPARE(image.changedOffsets(), QList<qint64>{});
  }

  void refusedFileKeepsTheChooserOpen_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("double-click") << "double-click";
    QTest::newRow("Enter") << "Enter";
    QTest::newRow("drop") << "drop";
  }
  // short.SMC holds 4096 bytes (0x1000), and the chooser refuses it by every route. Each route
  // must show one message, titled "Open", that names the path.
  void refusedFileKeepsTheChooserOpen() {
    QFETCH(QString, way);
    ScriptedDialogs dialogs;
    SyntheticImage image;
    const QString shortPath = QDir(image.folder()).filePath(QStringLiteral("short.SMC"));
    WriteFile(shortPath, 0x1000);
    RomChooser chooser(kEnd, image.folder());
    QSignalSpy accepted(&chooser, &QDialog::accepted);
    chooser.show();
    QListWidget* files = List(chooser, "File1");
    if (way == QLatin1String("double-click")) {
      DoubleClick(files, QStringLiteral("short.SMC"));
    } else if (way == QLatin1String("Enter")) {
      files->setFocus();
      // Row 1 is short.SMC because it sorts after the synthetic game.SMC. The QCOMPARE on the next
      // line guards that order.
      files->setCurrentRow(1);
      QCOMPARE(files->currentItem()->text(), QStringLiteral("short.SMC"));
      QTest::keyClick(files, Qt::Key_Return);
    } else {
      // The drop itself is expected to be accepted even though the file is then refused, so the
      // refusal comes from the file, not from the drag.
      QVERIFY(DragAndDrop(files->viewport(), *FileUrls({shortPath})));
    }
    QCOMPARE(dialogs.count(QStringLiteral("message")), 1);
    QCOMPARE(dialogs.shown.first().title, QStringLiteral("Open"));
    QVERIFY(dialogs.shown.first().text.contains(shortPath));
    QVERIFY(chooser.isVisible());
    QCOMPARE(accepted.count(), 0);
    QVERIFY(chooser.location().isEmpty());
    // The refused file keeps its 4096 bytes, so refusing it writes nothing to it.
    QCOMPARE(QFileInfo(shortPath).size(), 0x1000);
    // Another choice still works.
    DoubleClick(files, QStringLiteral("game.SMC"));
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(chooser.location().imagePath(),
             QDir(image.folder()).absoluteFilePath(QStringLiteral("game.SMC")));
    QCOMPARE(image.changedOffsets(), QList<qint64>{});
  }

  void doubleClickWithNothingSelectedDoesNothing() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    RomChooser chooser(kEnd, image.folder());
    QSignalSpy accepted(&chooser, &QDialog::accepted);
    chooser.show();
    QListWidget* files = List(chooser, "File1");
    // With only one file listed, the area near the bottom of the viewport is empty, which the next
    // lines depend on.
    QCOMPARE(files->count(), 1);
    // This point is 5 pixels above the viewport's bottom edge, below the single row.
    const QPoint below(20, files->viewport()->height() - 5);  // under the only name
    QVERIFY(!files->itemAt(below));
    // A double-click on empty space selects nothing, opens nothing and shows no message.
    QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, below);
    QVERIFY(files->selectedItems().isEmpty());
    QVERIFY(chooser.isVisible());
    QCOMPARE(accepted.count(), 0);
    QVERIFY(chooser.location().isEmpty());
    QCOMPARE(dialogs.shown.size(), 0);
  }

  void enterEntersAFolderAndArrowsMove_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
  }
  void enterEntersAFolderAndArrowsMove() {
    QFETCH(int, key);
    ScriptedDialogs dialogs;
    SyntheticImage image;
    QVERIFY(QDir(image.folder()).mkdir(QStringLiteral("sub")));
    RomChooser chooser(kEnd, image.folder());
    QSignalSpy accepted(&chooser, &QDialog::accepted);
    chooser.show();
    QListWidget* dirs = List(chooser, "Dir1");
    dirs->setFocus();
    // Entry 0 is unchecked, entry 1 is "..", and entry 2 is "sub". The keys below move between the
    // last two.
    QCOMPARE(Texts(dirs).mid(1), (QStringList{"..", "sub"}));
    QTest::keyClick(dirs, Qt::Key_Down);
    QTest::keyClick(dirs, Qt::Key_Down);
    // Two Downs end on "sub", and the next Up returns to ".." one row above it.
    QCOMPARE(dirs->currentItem()->text(), QStringLiteral("sub"));
    QTest::keyClick(dirs, Qt::Key_Up);
    QCOMPARE(dirs->currentItem()->text(), QStringLiteral(".."));
    QTest::keyClick(dirs, Qt::Key_Down);
    // Return and keypad Enter both enter the selected folder, and the chooser stays open without
    // accepting.
    QTest::keyClick(dirs, Qt::Key(key));
    QCOMPARE(chooser.folder(), QDir(image.folder()).absoluteFilePath(QStringLiteral("sub")));
    QVERIFY(chooser.isVisible());
    // And back up with "..".
    QTest::keyClick(dirs, Qt::Key_Down);
    QCOMPARE(dirs->currentItem()->text(), QStringLiteral(".."));
    QTest::keyClick(dirs, Qt::Key(key));
    QCOMPARE(chooser.folder(), QDir(image.folder()).absolutePath());
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(dialogs.shown.size(), 0);
  }

  void enterOpensTheFile_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
  }
  void enterOpensTheFile() {
    QFETCH(int, key);
    ScriptedDialogs dialogs;
    SyntheticImage image;
    // another.smc sorts before game.SMC, so two Downs end on game.SMC, the last of the two names.
    WriteFile(QDir(image.folder()).filePath(QStringLiteral("another.smc")), 10);
    RomChooser chooser(kEnd, image.folder());
    QSignalSpy accepted(&chooser, &QDialog::accepted);
    chooser.show();
    QListWidget* files = List(chooser, "File1");
    files->setFocus();
    QTest::keyClick(files, Qt::Key_Down);
    QTest::keyClick(files, Qt::Key_Down);
    QCOMPARE(files->currentItem()->text(), QStringLiteral("game.SMC"));
    // Enter on a file opens it directly, just as a double-click does.
    QTest::keyClick(files, Qt::Key(key));
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(chooser.location().imagePath(),
             QDir(image.folder()).absoluteFilePath(QStringLiteral("game.SMC")));
    QCOMPARE(dialogs.shown.size(), 0);
    QCOMPARE(image.changedOffsets(), QList<qint64>{});
  }

  void enterWithNoFileSelectedDoesNothing() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    RomChooser chooser(kEnd, image.folder());
    QSignalSpy accepted(&chooser, &QDialog::accepted);
    chooser.show();
    QListWidget* files = List(chooser, "File1");
    files->setFocus();
    // Clearing the selection leaves Return with no file to open, so nothing is accepted and no
    // message appears.
    files->clearSelection();
    QTest::keyClick(files, Qt::Key_Return);
    QVERIFY(chooser.isVisible());
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(dialogs.shown.size(), 0);
  }

  void dropOpensTheImage_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("on the file list") << "File1";
    QTest::newRow("on the folder list") << "Dir1";
    QTest::newRow("on CANCEL") << "Command1(0)";
    QTest::newRow("on the window") << "CF1";
  }
  void dropOpensTheImage() {
    QFETCH(QString, target);
    ScriptedDialogs dialogs;
    SyntheticImage image;
    // An image from another folder, as from a file manager.
    SyntheticImage elsewhere(kHeaderlessImageSize, QStringLiteral("other.sfc"));
    RomChooser chooser(kEnd, image.folder());
    QSignalSpy accepted(&chooser, &QDialog::accepted);
    chooser.show();
    // "CF1" is the chooser's own object name, and findChild() searches only children, so the
    // window itself is used directly.
    QWidget* widget = target == QLatin1String("CF1") ? &chooser : chooser.findChild<QWidget*>(target);
    QVERIFY(widget);
    // Item views take drops on their viewport, not on the view widget, so the drop is aimed there.
    if (auto* view = qobject_cast<QAbstractItemView*>(widget)) widget = view->viewport();
    const std::unique_ptr<QMimeData> data = FileUrls({elsewhere.path()});
    QVERIFY(DragAndDrop(widget, *data));
    QCOMPARE(accepted.count(), 1);
    QCOMPARE(chooser.location().imagePath(), elsewhere.path());
    QCOMPARE(dialogs.shown.size(), 0);
    QCOMPARE(elsewhere.changedOffsets(), QList<qint64>{});
  }

  // The rows are: two files, plain text with no file, and one file offered only as a move. All
  // three must be refused.
  void dragsThatAreNoOneFileAreRefused_data() {
    QTest::addColumn<int>("files");
    QTest::addColumn<bool>("asText");
    QTest::addColumn<int>("offered");
    QTest::newRow("two files") << 2 << false << int(Qt::CopyAction);
    QTest::newRow("text") << 0 << true << int(Qt::CopyAction);
    QTest::newRow("move only") << 1 << false << int(Qt::MoveAction);
  }
  void dragsThatAreNoOneFileAreRefused() {
    QFETCH(int, files);
    QFETCH(bool, asText);
    QFETCH(int, offered);
    ScriptedDialogs dialogs;
    SyntheticImage image;
    SyntheticImage second(kSyntheticImageSize, QStringLiteral("second.SMC"));
    RomChooser chooser(kEnd, image.folder());
    QSignalSpy accepted(&chooser, &QDialog::accepted);
    chooser.show();
    // mid(0, files) keeps the first `files` paths: both for 2, none for 0, only image.path() for
    // 1.
    const std::unique_ptr<QMimeData> data = FileUrls(QStringList{image.path(), second.path()}.mid(0, files));
    if (asText) data->setText(image.path());
    QVERIFY(!DragAndDrop(&chooser, *data, Qt::DropActions(offered)));
    QCOMPARE(accepted.count(), 0);
    QCOMPARE(dialogs.shown.size(), 0);
    // DroppedFile yields a path only for exactly one file, so the move-only row still yields one.
    // That row's refusal therefore comes from the offered action, not from the data.
    QCOMPARE(FileDrop::DroppedFile(data.get()), files == 1 ? image.path() : QString());
  }

  void fileArgumentOpensWithoutTheChooser() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    ModalChooserWatch watch;
    // An openable file argument returns a location at once. The watch's empty folder list shows
    // that no modal chooser appeared.
    const std::optional<RomLocation> chosen = ChooseImage(image.path(), kEnd);
    QVERIFY(chosen.has_value());
    QCOMPARE(chosen->imagePath(), image.path());
    QCOMPARE(watch.folders, QStringList{});
    QCOMPARE(dialogs.shown.size(), 0);
    QCOMPARE(image.changedOffsets(), QList<qint64>{});
  }

  // The recent images below the lists, which keep their places: one click
  // or Enter opens one; none given, no list.
  void recentImagesOpenWithOneClickOrEnter_data() {
    QTest::addColumn<bool>("enter");
    QTest::newRow("a click") << false;
    QTest::newRow("Enter") << true;
  }
  void recentImagesOpenWithOneClickOrEnter() {
    QFETCH(bool, enter);
    ScriptedDialogs dialogs;
    SyntheticImage image;
    SyntheticImage second(kSyntheticImageSize, QStringLiteral("second.SMC"));
    RomChooser plain(kEnd, image.folder());
    // A chooser built without recent paths has no RecentList child at all.
    QVERIFY(!List(plain, "RecentList"));
    // The fourth argument lists the recent paths in display order, so row 0 is second.SMC and row
    // 1 is the synthetic game image.
    RomChooser chooser(kEnd, image.folder(), nullptr, {second.path(), image.path()});
    chooser.show();
    // The recent list adds height only. The width and both lists' geometry stay as they are
    // without it.
    QCOMPARE(chooser.width(), plain.width());
    QVERIFY(chooser.height() > plain.height());
    for (const char* name : {"Dir1", "File1"})
      QCOMPARE(List(chooser, name)->geometry(), List(plain, name)->geometry());
    QListWidget* recent = List(chooser, "RecentList");
    QVERIFY(recent);
    QCOMPARE(recent->count(), 2);
    // Each row reads the file name, then " — " and further text. The full path is carried in the
    // tooltip.
    QVERIFY(recent->item(0)->text().startsWith(QStringLiteral("second.SMC — ")));
    QCOMPARE(recent->item(0)->toolTip(), second.path());
    if (enter) {
      recent->setFocus();
      recent->setCurrentRow(1);
      QTest::keyClick(recent, Qt::Key_Return);
    } else {
      // A single click, not a double-click, must open the recent image.
      QTest::mouseClick(recent->viewport(), Qt::LeftButton, {},
                        recent->visualItemRect(recent->item(1)).center());
    }
    QCOMPARE(chooser.result(), int(QDialog::Accepted));
    QCOMPARE(chooser.location().imagePath(), image.path());
  }

  // Whatever opened an image, the chooser or FILE, it leads the recent images.
  void anImageOpenedLeadsTheRecentImages() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    QVERIFY(ChooseImage(image.path(), kEnd).has_value());
    // value(0) returns an empty string on an empty list, so a missing entry makes the comparison
    // fail instead of indexing out of range.
    QCOMPARE(RecentImages().list().value(0), image.path());
  }

  void relativeFileArgumentBecomesAbsolute() {
    ScriptedDialogs dialogs;
    SyntheticImage image;
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(image.folder()));
    const std::optional<RomLocation> chosen = ChooseImage(QStringLiteral("game.SMC"), kEnd);
    // The current directory is restored before any check. A failed QVERIFY returns from the test,
    // and the directory would otherwise stay changed for the tests that follow.
    QDir::setCurrent(before);
    QVERIFY(chosen.has_value());
    // The relative name is resolved against the current directory at the time of the call and
    // comes back absolute.
    QCOMPARE(chosen->imagePath(), QDir(image.folder()).absoluteFilePath(QStringLiteral("game.SMC")));
  }

  void refusedFileArgumentShowsTheMessageThenTheChooser_data() {
    QTest::addColumn<QString>("name");
    // A missing file and a 4096-byte file both lead to one message and then the chooser.
    QTest::newRow("missing") << "missing.smc";
    QTest::newRow("too short") << "short.smc";
  }
  void refusedFileArgumentShowsTheMessageThenTheChooser() {
    QFETCH(QString, name);
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("short.smc")), 0x1000);
    ModalChooserWatch watch;
    // The watch closes the chooser that follows the message, so ChooseImage returns no value.
    QVERIFY(!ChooseImage(dir.filePath(name), kEnd).has_value());
    QCOMPARE(dialogs.count(QStringLiteral("message")), 1);
    QCOMPARE(dialogs.shown.first().title, QStringLiteral("Open"));
    // The message names the path as it was given.
    QVERIFY(dialogs.shown.first().text.contains(dir.filePath(name)));
    // Then the chooser, in the file's folder (here closed without a choice).
    QCOMPARE(watch.folders, QStringList{QDir(dir.path()).absolutePath()});
  }

  void folderArgumentOpensTheChooserThere() {
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    ModalChooserWatch watch;
    // A folder argument opens the chooser in that folder without any message. No value comes back
    // because the watch closes the chooser.
    QVERIFY(!ChooseImage(dir.path(), kEnd).has_value());
    QCOMPARE(watch.folders, QStringList{QDir(dir.path()).absolutePath()});
    QCOMPARE(dialogs.shown.size(), 0);
  }

  void fileArgumentInAMissingFolderFallsBackToTheStartFolder() {
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    ModalChooserWatch watch;
    // The third argument is the start folder. Because "gone" does not exist, the chooser opens in
    // that start folder after one message.
    QVERIFY(!ChooseImage(dir.filePath(QStringLiteral("gone/x.smc")), kEnd, dir.path()).has_value());
    QCOMPARE(dialogs.count(QStringLiteral("message")), 1);
    QCOMPARE(watch.folders, QStringList{QDir(dir.path()).absolutePath()});
  }

  void chooseRunsModally() {
    SyntheticImage image;
    // The callback is registered before Choose(), which runs the chooser modally and returns only
    // when the chooser closes. The callback is what double-clicks inside the running modal.
    OnNextModal([](QWidget* modal) {
      auto* chooser = qobject_cast<RomChooser*>(modal);
      QVERIFY(chooser);
      DoubleClick(List(*chooser, "File1"), QStringLiteral("game.SMC"));
    });
    const std::optional<RomLocation> chosen = RomChooser::Choose(kEnd, image.folder());
    QVERIFY(chosen.has_value());
    QCOMPARE(chosen->imagePath(), QDir(image.folder()).absoluteFilePath(QStringLiteral("game.SMC")));

    // Closing the chooser without a choice makes Choose() return no value.
    OnNextModal([](QWidget* chooser) {
      QVERIFY(chooser);
      chooser->close();
    });
    QVERIFY(!RomChooser::Choose(kEnd, image.folder()).has_value());
    QCOMPARE(image.changedOffsets(), QList<qint64>{});
  }
};

// QTEST_MAIN creates the application object and runs the test slots. The .moc include is needed
// because this Q_OBJECT class is declared inside the .cpp file.
QTEST_MAIN(TstRomChooser)
#include "tst_rom_chooser.moc"
