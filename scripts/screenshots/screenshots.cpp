// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Renders the programs' windows, headless, on a synthetic image, into PNG
// files for the user guide: varnel_screenshots <output folder>
// Every picture comes from the real window classes and the real dialog
// seam; only the caption bar above each picture is drawn here, because a
// headless window has no frame of its own.
#include "character_records.h"
#include "character_window.h"
#include "enemy_records.h"
#include "enemy_window.h"
#include "image_change.h"
#include "item_picker.h"
#include "original_choice.h"
#include "rom_chooser.h"
#include "scripted_dialogs.h"
#include "scripted_questions.h"
#include "shop_window.h"
#include "synthetic_image.h"
#include "text_helper_window.h"
#include "widget_dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace {

QString outputFolder;
int failureCount = 0;

void Fail(const QString& what) {
  std::fprintf(stderr, "varnel_screenshots: %s\n", qPrintable(what));
  ++failureCount;
}

template <typename T>
T* Child(QWidget& window, const char* name) {
  T* child = window.findChild<T*>(QString::fromLatin1(name));
  if (!child) Fail(QStringLiteral("%1 has no control %2").arg(window.objectName(), QLatin1String(name)));
  return child;
}

// The window's picture under a plain caption bar with its icon and title.
QPixmap Framed(QWidget& window) {
  const QPixmap client = window.grab();
  constexpr int kBar = 24;
  QPixmap framed(client.width() + 2, client.height() + kBar + 1);
  framed.fill(QColor(60, 64, 72));
  QPainter p(&framed);
  p.drawPixmap(1, kBar, client);
  const QIcon icon = window.windowIcon();
  int textLeft = 6;
  if (!icon.isNull()) {
    p.drawPixmap(4, 4, icon.pixmap(16, 16));
    textLeft = 26;
  }
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(12);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  // As a desktop shows the title: "[*]" is a "*" while the window is modified.
  QString title = window.windowTitle();
  title.replace(QStringLiteral("[*]"), window.isWindowModified() ? QStringLiteral("*") : QString());
  p.drawText(QRect(textLeft, 0, framed.width() - textLeft - 4, kBar), Qt::AlignVCenter | Qt::AlignLeft,
             title);
  return framed;
}

void Save(QWidget& window, const QString& name) {
  window.show();
  QApplication::processEvents();
  const QPixmap picture = Framed(window);
  const QString path = QDir(outputFolder).filePath(name);
  if (!picture.save(path)) {
    Fail(QStringLiteral("cannot write %1").arg(path));
    return;
  }
  std::printf("%s\n", qPrintable(path));
}

// Runs `trigger`, which must show a modal dialog; saves the dialog's
// picture, then `answer` closes it. Fails when no dialog appeared.
void SaveModal(const QString& name, const std::function<void()>& trigger,
               const std::function<void(QWidget&)>& answer) {
  bool seen = false;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || seen) return;
    seen = true;
    poll.stop();
    Save(*modal, name);
    answer(*modal);
  });
  poll.start();
  trigger();
  poll.stop();
  if (!seen) Fail(QStringLiteral("no dialog appeared for %1").arg(name));
}

void ClickButton(QWidget& dialog, const QString& text) {
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    if (button->text().remove(QLatin1Char('&')) == text) {
      button->click();
      return;
    }
  }
  Fail(QStringLiteral("dialog \"%1\" has no button %2").arg(dialog.windowTitle(), text));
  dialog.close();
}

void PressOn(QWidget* widget) {
  if (!widget) return;
  const QPointF at(5, 5);
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
}

void ShootChooser(const varnel::testing::SyntheticImage& image) {
  // A headerless copy beside the headered image: the chooser lists both kinds.
  QFile headerless(QDir(image.folder()).filePath(QStringLiteral("game.sfc")));
  const QByteArray body = image.original().mid(0x200);
  if (!headerless.open(QIODevice::WriteOnly) || headerless.write(body) != body.size()) {
    Fail(QStringLiteral("cannot write %1").arg(headerless.fileName()));
  }
  headerless.close();
  varnel::RomChooser chooser(varnel::EnemyTable.imageEnd, image.folder());
  if (auto* files = Child<QListWidget>(chooser, "File1")) {
    const QList<QListWidgetItem*> found = files->findItems(QStringLiteral("game.SMC"), Qt::MatchExactly);
    if (found.isEmpty())
      Fail(QStringLiteral("the chooser does not list game.SMC"));
    else
      files->setCurrentItem(found.first());
  }
  Save(chooser, QStringLiteral("chooser.png"));
}

void ShootEnemyEditor(varnel::testing::SyntheticImage& image, varnel::Dialogs& widgetDialogs) {
  const varnel::RomLocation location = varnel::RomLocation::FromChosenFile(image.path());
  varnel::EnemyWindow window(location);
  Save(window, QStringLiteral("varnel.png"));

  // Typed values over the limits, and the ITEM picker shown over its row.
  if (auto* hp = Child<QLineEdit>(window, "PROP(0)")) hp->setText(QStringLiteral("25000"));
  if (auto* offence = Child<QLineEdit>(window, "PROP(14)")) offence->setText(QStringLiteral("300"));
  if (auto* item = Child<QAbstractButton>(window, "Command1(4)")) {
    if (auto* picker = Child<varnel::ItemPicker>(window, "ItemChanger(4)")) {
      // Its dropped list fills the screen height and would hide the fields.
      picker->setDropListOnOpen(false);
      item->click();
    }
  }
  Save(window, QStringLiteral("varnel-editing.png"));

  // The real message boxes, through the widget dialogs.
  varnel::Dialogs* previous = varnel::InstallDialogs(&widgetDialogs);
  QCheckBox* addresses = Child<QCheckBox>(window, "ShowAddresses1");
  if (addresses) {
    addresses->setChecked(true);
    SaveModal(
        QStringLiteral("varnel-address.png"), [&] { window.selectEnemy(3); },
        [](QWidget& box) { ClickButton(box, QStringLiteral("OK")); });
    addresses->setChecked(false);
  }

  // A file that went away: reported with Retry and Quit; put back, Retry succeeds.
  const QString away = image.path() + QStringLiteral(".away");
  if (!QFile::rename(image.path(), away)) Fail(QStringLiteral("cannot move %1").arg(image.path()));
  SaveModal(
      QStringLiteral("file-failure.png"), [&] { window.selectEnemy(3); },
      [&](QWidget& box) {
        if (!QFile::rename(away, image.path())) Fail(QStringLiteral("cannot restore %1").arg(image.path()));
        ClickButton(box, QStringLiteral("Retry"));
      });
  varnel::InstallDialogs(previous);
}

void ShootCharacterEditor(const varnel::testing::SyntheticImage& image) {
  const varnel::RomLocation location = varnel::RomLocation::FromChosenFile(image.path());
  varnel::CharacterWindow window(location);
  if (auto* strip = Child<QAbstractButton>(window, "Check1")) strip->click();  // show the Item Editor pane
  Save(window, QStringLiteral("varnel-char.png"));
}

// Varnel beside the original: a hack with a few enemies changed, their
// fields and gallery pictures marked.
void ShootEnemyCompare() {
  varnel::testing::SyntheticImage hack;
  const QString clean = hack.folder() + QStringLiteral("/clean.smc");
  if (!QFile::copy(hack.path(), clean)) Fail(QStringLiteral("cannot copy %1").arg(hack.path()));
  const varnel::Result<varnel::TableValues> loaded = varnel::LoadTable(varnel::EnemyTable, hack.opened());
  if (!loaded.ok()) {
    Fail(loaded.message());
    return;
  }
  varnel::TableValues wanted = *loaded;
  wanted.row(3)[std::size_t(varnel::EnemyTable.fieldWithId(QStringLiteral("hp")))] = 1200;
  wanted.row(3)[std::size_t(varnel::EnemyTable.fieldWithId(QStringLiteral("offense")))] = 40;
  wanted.row(1)[std::size_t(varnel::EnemyTable.fieldWithId(QStringLiteral("exp")))] = 50;
  wanted.row(6)[std::size_t(varnel::EnemyTable.fieldWithId(QStringLiteral("speed")))] = 9;
  varnel::ImageChanges changes;
  changes.addTable(varnel::EnemyTable, *loaded, wanted);
  varnel::testing::ScriptedQuestions questions;
  if (!varnel::WriteChanges(hack.opened(), changes, questions).ok())
    Fail(QStringLiteral("cannot change the hack"));
  hack.reopen();
  varnel::RememberOriginal(hack.path(), clean);
  varnel::EnemyWindow window(varnel::RomLocation::FromChosenFile(hack.path()));
  QApplication::processEvents();
  Save(window, QStringLiteral("varnel-compare.png"));
}

void ShootTextHelper() {
  varnel::TextHelperWindow window;
  Save(window, QStringLiteral("varnel-text-start.png"));
  PressOn(Child<QWidget>(window, "Frame1"));
  if (auto* input = Child<QTextEdit>(window, "RealText")) {
    input->setPlainText(QStringLiteral("Chrono! Marle and Lucca are waiting for you at the fair."));
  }
  Save(window, QStringLiteral("varnel-text.png"));
}

void ShootShopEditor(const varnel::testing::SyntheticImage& image,
                     varnel::testing::ScriptedDialogs& dialogs) {
  varnel::ShopWindow window;
  dialogs.openAnswers = {image.path()};
  window.open();
  if (window.currentRomPath() != image.path()) Fail(QStringLiteral("the shop editor did not open the image"));
  Save(window, QStringLiteral("quillop.png"));
}

}  // namespace

int main(int argc, char* argv[]) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // What the windows remember (the originals) stays out of the user's settings.
  const QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
  QApplication app(argc, argv);
  outputFolder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
  if (!QDir().mkpath(outputFolder)) Fail(QStringLiteral("cannot create %1").arg(outputFolder));
  varnel::testing::ScriptedDialogs dialogs;  // nothing may wait for a person
  varnel::WidgetDialogs widgetDialogs;       // only while a picture of a dialog is taken
  varnel::testing::SyntheticImage image;

  ShootChooser(image);
  ShootEnemyEditor(image, widgetDialogs);
  ShootCharacterEditor(image);
  ShootEnemyCompare();
  ShootTextHelper();
  ShootShopEditor(image, dialogs);

  for (const auto& shown : dialogs.shown) {
    if (shown.kind != QLatin1String("open"))
      Fail(QStringLiteral("unexpected %1: %2").arg(shown.kind, shown.text));
  }
  return failureCount == 0 ? 0 : 1;
}
