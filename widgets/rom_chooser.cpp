// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "rom_chooser.h"

#include "dialogs.h"
#include "file_drop.h"
#include "focus_ring.h"
#include "image_opening.h"
#include "recent_images.h"
#include "window_frame.h"
#include "window_help.h"
#include "window_style.h"
#include "window_title.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace varnel {

namespace {

// Data roles above Qt::UserRole, so they never clash with the display text. kFolderRole holds, on
// every Dir1 row, the absolute folder that row leads to. kPathRole holds, on every recent row, the
// full image path.
constexpr int kFolderRole = Qt::UserRole;
constexpr int kPathRole = Qt::UserRole + 1;
// Height of the two lists plus the button row. The recent list is laid out from this y downward,
// and the window grows to fit it.
constexpr int kChooserHeight = 275;
// Size hint of each recent row. The recent list is rows × 18 + 4 px tall, so three recent images
// give 58 px.
constexpr int kRecentRowHeight = 18;

// Sets the role on a copy of the widget's palette and installs the copy. Auto-fill makes the
// widget paint that background itself rather than show its parent's.
void Paint(QWidget* widget, QPalette::ColorRole background, const QColor& colour) {
  QPalette p = widget->palette();
  PaintBackground(p, background, colour);
  widget->setPalette(p);
  widget->setAutoFillBackground(true);
}

// Only a key press of Return or keypad Enter counts. Any other event type returns before the cast,
// so the static_cast to QKeyEvent is only reached for real key events.
bool IsEnter(const QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<const QKeyEvent*>(event)->key();
  return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// Every child is parented to the dialog and goes with it. The layout is fixed: two 193 px lists,
// the second starting at x = 192 so they share one pixel, then the button row from y = 248. The
// recent list is built before showFolder fills Dir1 and File1.
RomChooser::RomChooser(RomOffset romEnd, const QString& startFolder, QWidget* parent,
                       const QStringList& recent)
    : QDialog(parent, FixedWindowFlags()),
      dirList_(new QListWidget(this)),
      fileList_(new QListWidget(this)),
      cancel_(new QPushButton(QStringLiteral("CANCEL"), this)),
      open_(new QPushButton(QStringLiteral("OPEN"), this)),
      romEnd_(romEnd) {
  setObjectName(QStringLiteral("CF1"));
  setWindowTitle(QStringLiteral("Open"));
  // 192 + 193 gives the width of 385. buildRecentList enlarges only the height, and only when
  // recent images are given.
  setFixedSize(385, kChooserHeight);
  ShowKeyboardFocus();
  Paint(this, QPalette::Window, QColor(255, 128, 128));

  const QColor lightRed(255, 192, 192);
  dirList_->setObjectName(QStringLiteral("Dir1"));
  dirList_->setGeometry(0, 0, 193, 246);
  Paint(dirList_, QPalette::Base, lightRed);
  fileList_->setObjectName(QStringLiteral("File1"));
  fileList_->setGeometry(192, 0, 193, 246);
  Paint(fileList_, QPalette::Base, lightRed);
  // openSelectedFile takes the first selected item, so each list allows one selection at a time.
  for (QListWidget* list : {dirList_, fileList_}) list->setSelectionMode(QAbstractItemView::SingleSelection);
  dirList_->setAccessibleName(QStringLiteral("Folders"));
  dirList_->setAccessibleDescription(QStringLiteral("Enter or a double-click opens a folder."));
  fileList_->setAccessibleName(QStringLiteral("ROM images"));
  fileList_->setAccessibleDescription(QStringLiteral("Enter or a double-click opens an image."));

  cancel_->setObjectName(QStringLiteral("Command1(0)"));
  cancel_->setGeometry(144, 248, 113, 25);
  Paint(cancel_, QPalette::Button, lightRed);
  // The only way to choose is a double-click, so Enter must not press a button.
  cancel_->setAutoDefault(false);
  // OPEN gets no geometry and stays hidden. Disabled, it lets openSelectedFile run only after a
  // double-click or Enter on File1 has enabled it, and it stays enabled afterwards.
  open_->setObjectName(QStringLiteral("Command1(1)"));
  open_->setAutoDefault(false);
  open_->setEnabled(false);
  open_->setVisible(false);

  connect(dirList_, &QListWidget::itemDoubleClicked, this, &RomChooser::enterDirectory);
  // Enabling OPEN first is what gets openSelectedFile past its guard.
  connect(fileList_, &QListWidget::itemDoubleClicked, this, [this] {
    open_->setEnabled(true);
    openSelectedFile();
  });
  // Reachable only once OPEN is enabled; until then openSelectedFile returns at once.
  connect(open_, &QPushButton::clicked, this, &RomChooser::openSelectedFile);
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  // With these filters, eventFilter sees Enter before the lists and the dialog do.
  dirList_->installEventFilter(this);
  fileList_->installEventFilter(this);
  // A dropped path skips the lists and goes straight to chooseFile, so it meets the same
  // acceptance as any other choice.
  connect(new FileDrop(this), &FileDrop::dropped, this, &RomChooser::chooseFile);
  new WindowHelp(this, {.program = QCoreApplication::applicationName(),
                        .imagePath = [] { return QString(); },
                        .tell = [](const QString& title,
                                   const QString& text) { CurrentDialogs().Message(title, text); }});
  // At start-up the chooser is the program's window: Ctrl+Q ends it there too.
  AddCloseWindowKey(this);
  AddQuitKey(this);

  // Runs before showFolder. With no recent images, recentList_ stays nullptr, which eventFilter's
  // comparisons tolerate.
  buildRecentList(recent);
  // An empty startFolder falls back to the process's current directory.
  showFolder(startFolder.isEmpty() ? QDir::currentPath() : startFolder);
}

void RomChooser::buildRecentList(const QStringList& recent) {
  // With nothing to offer, no caption or list is made and the window keeps 385 × 275.
  if (recent.isEmpty()) return;
  // Below the lists and the button, which keep their places.
  auto* caption = new QLabel(QStringLiteral("&Recent images:"), this);
  // The caption takes the 18 px starting at y = 275. The list starts directly under it.
  caption->setGeometry(4, kChooserHeight, 377, 18);
  recentList_ = new QListWidget(this);
  recentList_->setObjectName(QStringLiteral("RecentList"));
  // With three images: 3 × 18 + 4 = 58 px.
  const int height = int(recent.size()) * kRecentRowHeight + 4;
  recentList_->setGeometry(0, kChooserHeight + 18, 385, height);
  recentList_->setAccessibleName(QStringLiteral("Recent images"));
  // With the "&" in "&Recent", the caption's shortcut gives the focus to the list.
  caption->setBuddy(recentList_);
  Paint(recentList_, QPalette::Base, QColor(255, 192, 192));
  for (const QString& path : recent) {
    // Each row shows the file name, a dash, and ShownFolder of the path. The tooltip keeps the
    // full path.
    auto* item = new QListWidgetItem(
        QStringLiteral("%1 — %2").arg(QFileInfo(path).fileName(), ShownFolder(path)), recentList_);
    item->setData(kPathRole, path);
    item->setToolTip(path);
    item->setSizeHint(QSize(0, kRecentRowHeight));
  }
  // A single click chooses here, unlike Dir1 and File1, which need a double-click or Enter.
  connect(recentList_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { chooseFile(item->data(kPathRole).toString()); });
  recentList_->installEventFilter(this);
  // Three images give 275 + 18 + 58 = 351 px in all.
  setFixedSize(385, kChooserHeight + 18 + height);
}

// Parentless and modal. The result is nullopt after Cancel or the close box, and also when the
// dialog was accepted with an empty location.
std::optional<RomLocation> RomChooser::Choose(RomOffset romEnd, const QString& startFolder) {
  RomChooser chooser(romEnd, startFolder, nullptr, RecentImages().list());
  if (chooser.exec() != QDialog::Accepted || chooser.location().isEmpty()) return std::nullopt;
  return chooser.location();
}

QString RomChooser::ChosenFilePath(const QString& folder, const QString& fileName) {
  // Adds a slash only when the folder lacks one: "/" and "a.smc" give "/a.smc", while "/roms" and
  // "a.smc" give "/roms/a.smc".
  return folder.endsWith(QLatin1Char('/')) ? folder + fileName : folder + QLatin1Char('/') + fileName;
}

QStringList RomChooser::FilePatterns() {
  // Images without a copier header are often named .sfc; the header rule
  // of the image layer handles both.
  return {QStringLiteral("*.SMC"), QStringLiteral("*.sfc")};
}

void RomChooser::showFolder(const QString& path) {
  // Relative paths are taken against the current directory. cleanPath removes ".", ".." and
  // doubled slashes, so later path comparisons and ".." targets stay canonical.
  folder_.setPath(QDir::cleanPath(QDir(path).absolutePath()));

  // Both lists are rebuilt from scratch on every call. Row 0 carries its own folder as target, so
  // entering it re-reads the folder.
  dirList_->clear();
  // The first line names the folder shown, so the user knows where he is.
  auto* here = new QListWidgetItem(folder_.absolutePath(), dirList_);
  here->setData(kFolderRole, folder_.absolutePath());
  QFont bold = here->font();
  bold.setBold(true);
  here->setFont(bold);
  // A root folder has no parent row. Elsewhere ".." resolves to the cleaned parent, e.g.
  // "/home/a/.." becomes "/home".
  if (!folder_.isRoot()) {
    auto* up = new QListWidgetItem(QStringLiteral(".."), dirList_);
    up->setData(kFolderRole, QDir::cleanPath(folder_.absoluteFilePath(QStringLiteral(".."))));
  }
  // Without QDir::Hidden, hidden folders are not listed. Sorting ignores letter case.
  const QFileInfoList dirs =
      folder_.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& dir : dirs) {
    auto* item = new QListWidgetItem(dir.fileName(), dirList_);
    item->setData(kFolderRole, dir.absoluteFilePath());
  }
  // Makes row 0 current, so Enter on Dir1 always has an item, even before any click.
  dirList_->setCurrentRow(0);

  // File1 rows hold bare file names. openSelectedFile rebuilds the full path from folder().
  fileList_->clear();
  // Without QDir::CaseSensitive the patterns match whatever the letter case.
  fileList_->addItems(folder_.entryList(FilePatterns(), QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void RomChooser::enterDirectory(QListWidgetItem* item) {
  // Dir1 always has row 0, but currentItem() can still be null if the selection was cleared.
  if (!item) return;
  const QString target = item->data(kFolderRole).toString();
  // Rows without a target, and folders that cannot be read, are ignored silently; the view stays
  // as it was.
  if (target.isEmpty() || !QDir(target).isReadable()) return;
  showFolder(target);
}

void RomChooser::openSelectedFile() {
  // The guard stops a stray click on the hidden OPEN button before any double-click or Enter on
  // File1.
  if (!open_->isEnabled()) return;
  const QList<QListWidgetItem*> selected = fileList_->selectedItems();
  if (selected.isEmpty()) return;  // a double-click beside the names chooses nothing
  // Single selection makes first() the only selected name.
  chooseFile(ChosenFilePath(folder(), selected.first()->text()));
}

void RomChooser::chooseFile(const QString& path) {
  // AcceptRomImage alone decides. On refusal the dialog stays open and location_ keeps its
  // previous value.
  const std::optional<RomLocation> accepted = AcceptRomImage(path, romEnd_);
  if (!accepted) return;  // reported; the chooser stays open for another choice
  location_ = *accepted;
  // accept() ends exec() with Accepted, which Choose reads together with location_.
  accept();
}

bool RomChooser::eventFilter(QObject* watched, QEvent* event) {
  // The lists would only report Enter as "activated", which a single click
  // also is under some desktops; the chooser wants Enter alone.
  if (IsEnter(event)) {
    // Returning true swallows the key, so neither the list nor the dialog acts on it as well.
    if (watched == dirList_) {
      enterDirectory(dirList_->currentItem());
      return true;
    }
    // recentList_ may be nullptr, which never equals watched. Enter with no current recent row
    // falls through to the default handling.
    if (watched == recentList_ && recentList_->currentItem()) {
      chooseFile(recentList_->currentItem()->data(kPathRole).toString());
      return true;
    }
    // Enter enables OPEN just as a double-click does. openSelectedFile then does nothing when no
    // file is selected.
    if (watched == fileList_) {
      open_->setEnabled(true);
      openSelectedFile();
      return true;
    }
  }
  // Every other event, and Enter on any other watched object, goes on unchanged.
  return QDialog::eventFilter(watched, event);
}

namespace {

std::optional<RomLocation> ChooseOrAccept(const QString& file, RomOffset romEnd, const QString& startFolder) {
  // Without a file, the chooser simply opens in startFolder.
  if (file.isEmpty()) return RomChooser::Choose(romEnd, startFolder);
  const QFileInfo info(file);
  // A folder given as FILE becomes the chooser's starting folder.
  if (info.isDir()) return RomChooser::Choose(romEnd, info.absoluteFilePath());
  // An accepted file opens without showing the chooser at all.
  if (std::optional<RomLocation> accepted = AcceptRomImage(file, romEnd)) return accepted;
  const QString folder = info.absolutePath();
  // For "/roms/x.smc" the chooser opens in "/roms" if that folder exists, else in startFolder.
  return RomChooser::Choose(romEnd, QFileInfo(folder).isDir() ? folder : startFolder);
}

}  // namespace

std::optional<RomLocation> ChooseImage(const QString& file, RomOffset romEnd, const QString& startFolder) {
  std::optional<RomLocation> chosen = ChooseOrAccept(file, romEnd, startFolder);
  // Whichever way the image came, direct or chosen, it joins the recent images. Nothing is added
  // when the result is nullopt.
  if (chosen) RecentImages().add(chosen->imagePath());
  return chosen;
}

}  // namespace varnel
