// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shop_window.h"

#include "about_window.h"
#include "dialogs.h"
#include "edit_actions.h"
#include "emulator_actions.h"
#include "file_drop.h"
#include "focus_ring.h"
#include "guard_dialogs.h"
#include "image_session.h"
#include "keyboard_scroll_bar.h"
#include "quoted_name.h"
#include "recent_images.h"
#include "shop_compare.h"
#include "shop_item_list.h"
#include "shop_opening.h"
#include "window_frame.h"
#include "window_help.h"
#include "window_icons.h"
#include "window_style.h"
#include "window_title.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QSignalBlocker>

namespace varnel {
namespace {

// The program name used for every dialog and message from this window and for the image session.
const QString kTitle = QStringLiteral("Quillop");
// The title bar's caption, before the open image's name.
const QString kCaption = QStringLiteral("CT store Editor 232");

// Qt's own file dialog matches patterns in any letter case; the upper-case
// patterns serve dialogs that do not.
const QString kImageFilter = QStringLiteral("Snes Roms (*.smc *.SMC *.sfc *.SFC)");

}  // namespace

// buildControls must come before buildMenu, since ShopCompare takes the number boxes and the
// location label that buildControls creates.
ShopWindow::ShopWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(kCaption);
  setWindowIcon(ShopWindowIcon());
  setWindowFlags(FixedWindowFlags());
  // Semi-condensed, so that captions fit the widths they were laid out for.
  setFont(SansFont(8, QFont::SemiCondensed));
  ShowKeyboardFocus();
  buildControls();
  buildMenu();
  nameControls();
  new WindowHelp(
      this, {.program = kTitle,
             .imagePath = {},
             .tell = [](const QString& title, const QString& text) { CurrentDialogs().Message(title, text); },
             .about = false});
  // With the client area's fixed size, this makes the whole window keep a fixed size around it.
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  populateLists();
  // A dropped file takes the same path as File > Open, through openPath.
  connect(new FileDrop(this), &FileDrop::dropped, this, &ShopWindow::openPath);
}

ShopWindow::~ShopWindow() {
  // The About window has no parent, so that it can outlive this one on screen.
  delete about_.data();
}

void ShopWindow::buildControls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  client->setFixedSize(Twips(6705), Twips(4770));
  setCentralWidget(client);

  shopScroll_ = new QScrollBar(Qt::Horizontal, client);
  shopScroll_->setObjectName(QStringLiteral("HScroll1"));
  shopScroll_->setGeometry(Twips(120), Twips(240), Twips(6375), Twips(255));
  // One scroll position for each shop, 1 to kShopCount; it stays disabled until an image is open.
  shopScroll_->setRange(1, kShopCount);
  shopScroll_->setSingleStep(1);
  shopScroll_->setPageStep(1);
  shopScroll_->setValue(1);
  shopScroll_->setEnabled(false);
  // The arrow keys turn the shops, as the mouse does.
  TakeKeyboard(shopScroll_);
  connect(shopScroll_, &QScrollBar::valueChanged, this, &ShopWindow::scrollDispatch);
  // Ends a drag: if the user cancelled during it, the bar snaps back to the shown shop, and both
  // per-drag flags are reset for the next drag.
  connect(shopScroll_, &QScrollBar::sliderReleased, this, [this] {
    if (dragHeld_) moveScrollBar(shownShop_);
    dragAsked_ = false;
    dragHeld_ = false;
  });
  // While tracking, a drag already changes the value at every position.
  connect(shopScroll_, &QScrollBar::sliderMoved, this, [this](int position) {
    // Without tracking, valueChanged comes only on release, so each position of the drag is
    // dispatched here instead.
    if (!shopScroll_->hasTracking()) scrollDispatch(position);
  });

  auto* label1 = new QLabel(QStringLiteral("Store Location"), client);
  label1->setObjectName(QStringLiteral("Label1"));
  label1->setGeometry(Twips(120), Twips(840), Twips(1095), Twips(255));
  label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  locationLabel_ = new QLabel(client);
  locationLabel_->setObjectName(QStringLiteral("Label2"));
  locationLabel_->setGeometry(Twips(1440), Twips(840), Twips(5055), Twips(375));
  locationLabel_->setFont(SerifFont(6.75));
  locationLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  locationLabel_->setWordWrap(true);

  QWidget* previous = shopScroll_;
  // Lays the slots out eight to a column: slot index 10 goes to the right column (i / 8 = 1), row
  // 2, at Twips(1560 + 720).
  for (int i = 0; i < kShopSlotLimit; ++i) {
    const int column = i / 8;
    const int top = Twips(1560 + 360 * (i % 8));
    auto* combo = new QComboBox(client);
    combo->setObjectName(QStringLiteral("Combo1(%1)").arg(i));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);  // typing never adds an entry
    combo->setGeometry(Twips(column == 0 ? 120 : 3360), top, Twips(2535), Twips(315));
    // activated fires even when the picked entry is the one already current, which
    // currentIndexChanged does not.
    connect(combo, &QComboBox::currentIndexChanged, this, [this, i] { listSelected(i); });
    connect(combo, &QComboBox::activated, this, [this, i] { listSelected(i); });
    connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, i] { listTyped(i); });
    itemLists_[std::size_t(i)] = combo;
    // Tab goes from the scroll bar through every item list in slot order, then through the number
    // boxes (the loop after this one).
    QWidget::setTabOrder(previous, combo);
    previous = combo;

    auto* text = new QLineEdit(QStringLiteral("0"), client);
    text->setObjectName(QStringLiteral("Text%1").arg(i + 1));
    text->setGeometry(Twips(column == 0 ? 2640 : 5880), top, Twips(615), Twips(285));
    text->setEnabled(false);  // shows ids; never typed into
    numberBoxes_[std::size_t(i)] = text;
  }
  for (QLineEdit* text : numberBoxes_) {
    QWidget::setTabOrder(previous, text);
    previous = text;
  }
}

void ShopWindow::buildMenu() {
  QMenu* mnufile = menuBar()->addMenu(QStringLiteral("&File"));
  mnufile->setObjectName(QStringLiteral("mnufile"));
  mnufile->menuAction()->setObjectName(QStringLiteral("mnufile"));

  QAction* mnuopen = mnufile->addAction(QStringLiteral("&Open"));
  mnuopen->setObjectName(QStringLiteral("mnuopen"));
  mnuopen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  connect(mnuopen, &QAction::triggered, this, &ShopWindow::open);

  recentMenu_ = mnufile->addMenu(QStringLiteral("Open &Recent"));
  recentMenu_->setObjectName(QStringLiteral("mnurecent"));
  recentMenu_->menuAction()->setObjectName(QStringLiteral("mnurecent"));
  connect(recentMenu_, &QMenu::aboutToShow, this, &ShopWindow::fillRecentMenu);
  fillRecentMenu();

  QAction* mnusave = mnufile->addAction(QStringLiteral("&Save"));
  mnusave->setObjectName(QStringLiteral("mnusave"));
  mnusave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  connect(mnusave, &QAction::triggered, this, &ShopWindow::save);
  // Play settles unsaved choices first; without a session it is given no image.
  const EmulatorActions emulator = MakeEmulatorActions(
      this, {.title = kTitle,
             .settle = [this] { return settleBeforePlay(); },
             .image = [this]() -> OpenImage* { return session_ ? &session_->image() : nullptr; }});
  mnufile->addAction(emulator.play);
  mnufile->addAction(emulator.setting);

  // shownShop gives 0 without a session, so ShopCompare marks nothing until an image is open.
  compare_ = new ShopCompare(this, mnufile,
                             {.title = kTitle,
                              .settle = [this] { return settleUnsavedChoices(); },
                              .show =
                                  [this](int shop) {
                                    // The scroll bar moves only after a successful load;
                                    // loadAndShow already puts it back when loading fails.
                                    if (loadAndShow(shop)) moveScrollBar(shop);
                                  },
                              .shownShop = [this] { return session_ ? shownShop_ : 0; },
                              .shownSlots = [this] { return shownSlots_; },
                              .numberBoxes = numberBoxes_,
                              .shopName = locationLabel_});

  QAction* mnusep = mnufile->addSeparator();
  mnusep->setObjectName(QStringLiteral("mnusep"));

  QAction* mnuexit = mnufile->addAction(QStringLiteral("&Exit"));
  mnuexit->setObjectName(QStringLiteral("mnuexit"));
  mnuexit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  connect(mnuexit, &QAction::triggered, this, [this] { QuitFrom(this); });
  AddCloseWindowKey(this);

  buildEditMenu();

  // A command on the bar itself, with no drop-down.
  auto* mnuabout = new QAction(QStringLiteral("&About"), this);
  mnuabout->setObjectName(QStringLiteral("mnuabout"));
  menuBar()->addAction(mnuabout);
  connect(mnuabout, &QAction::triggered, this, &ShopWindow::showAbout);
}

void ShopWindow::buildEditMenu() {
  edit_ = new EditActions(this, {.title = kTitle,
                                 .settle = [this] { return settleUnsavedChoices(); },
                                 .show =
                                     [this](int shop) {
                                       // A shop below 1 means show again the shop already shown.
                                       if (shop < 1) shop = shownShop_;
                                       if (loadAndShow(shop)) moveScrollBar(shop);
                                     }});
  QMenu* mnuedit = menuBar()->addMenu(QStringLiteral("&Edit"));
  mnuedit->setObjectName(QStringLiteral("mnuedit"));
  mnuedit->menuAction()->setObjectName(QStringLiteral("mnuedit"));
  mnuedit->addAction(edit_->undoAction());
  mnuedit->addAction(edit_->redoAction());
}

QString ShopWindow::currentRomPath() const { return session_ ? session_->file().path : QString(); }

// Keeps the user's choices when another program changes the file: slots the user left as loaded
// take the file's new byte, and changed slots keep the choice against the old baseline.
void ShopWindow::refreshFromFile() {
  if (!session_) return;
  const Result<ShopSlots> inFile = LoadShop(session_->image(), shownShop_);
  const SaveValues chosen = SaveValuesFor(shownShop_, currentInputs());
  // A slot left empty has no choice to keep: the shop stays as it is.
  if (!inFile.ok() || !chosen.ok() || chosen.bytes.size() != shownSlots_.size()) return;
  // E.g. shownSlots_ {5,7}, chosen {5,9}, file now {6,8}: shown becomes {6,9} and the baseline
  // {6,7}, so slot 2 still counts as unsaved.
  ShopSlots shown = *inFile;
  ShopSlots baseline = *inFile;
  for (std::size_t s = 0; s < shown.size() && s < chosen.bytes.size(); ++s) {
    if (chosen.bytes[s] == shownSlots_[s]) continue;
    shown[s] = chosen.bytes[s];
    baseline[s] = shownSlots_[s];
  }
  showShop(shownShop_, shown);
  // Set after showShop, which would otherwise make the shown bytes the baseline and drop the
  // unsaved mark.
  shownSlots_ = baseline;
  markUnsaved();
}

// Rebuilt each time the menu opens, so it lists what the shared settings file holds now, without
// files that are missing.
void ShopWindow::fillRecentMenu() {
  recentMenu_->clear();
  const QStringList recent = RecentImages().list();
  for (const QString& path : recent) {
    QAction* item = recentMenu_->addAction(path);
    connect(item, &QAction::triggered, this, [this, path] { openPath(path); });
  }
  recentMenu_->setEnabled(!recent.isEmpty());
}

void ShopWindow::nameControls() {
  shopScroll_->setAccessibleName(QStringLiteral("Shop"));
  for (int i = 0; i < kShopSlotLimit; ++i) {
    itemLists_[std::size_t(i)]->setAccessibleName(QStringLiteral("Slot %1 item").arg(i + 1));
    itemLists_[std::size_t(i)]->lineEdit()->setAccessibleName(QStringLiteral("Slot %1 item").arg(i + 1));
    numberBoxes_[std::size_t(i)]->setAccessibleName(QStringLiteral("Slot %1 item number").arg(i + 1));
  }
}

void ShopWindow::populateLists() {
  const QStringList names = ShopItemNames();
  for (QComboBox* combo : itemLists_) {
    // Blocked so that adding entries and clearing the selection do not reach listSelected; every
    // list starts with no item chosen.
    const QSignalBlocker quiet(combo);
    combo->addItems(names);
    combo->setCurrentIndex(-1);
  }
}

void ShopWindow::open() {
  const QString chosen = CurrentDialogs().OpenFile(QStringLiteral("Open"), kImageFilter);
  if (chosen.isEmpty()) return;  // cancelled: the window keeps what it shows
  openPath(chosen);
}

// Check the file, settle unsaved choices, then load shop 1 into a new session; only after all
// three succeed does the new session replace the old one.
void ShopWindow::openPath(const QString& chosen) {
  // A file that cannot be this game's image is refused before anything changes.
  const std::optional<ImageFile> image = AcceptShopImage(chosen, StillOpen{currentRomPath()});
  if (!image) return;
  if (!settleUnsavedChoices()) return;
  auto opened = std::make_unique<ImageSession>(*image, kTitle);
  ShopSlots slotBytes;
  // On failure `opened` is destroyed here, and the old session and the shop shown stay as they
  // were.
  if (!RunGuarded(kTitle, [&] { return TakeValue(LoadShop(opened->image(), 1), slotBytes); })) return;
  session_ = std::move(opened);
  connect(session_.get(), &ImageSession::changedOutside, this, &ShopWindow::refreshFromFile);
  connect(session_.get(), &ImageSession::lostImage, this,
          [](const QString& why) { CurrentDialogs().Message(kTitle, why); });
  edit_->follow(session_.get());
  compare_->follow(session_.get());
  // "[*]": the title bar marks unsaved choices of the shown shop.
  setWindowTitle(WindowTitle(kCaption, image->path) + QStringLiteral("[*]"));
  setWindowFilePath(image->path);
  // moveScrollBar blocks the bar's signals, so this does not go through scrollDispatch.
  moveScrollBar(1);
  showShop(1, slotBytes);
  shopScroll_->setEnabled(true);
  if (about_) about_->setImagePath(image->path);
}

SlotInputs ShopWindow::currentInputs() const {
  SlotInputs inputs;
  for (int i = 0; i < kShopSlotLimit; ++i) {
    const auto at = std::size_t(i);
    inputs.numberTexts[at] = numberBoxes_[at]->text();
    // A slot holds an item when its list has an entry chosen or when it keeps a byte with no list
    // entry.
    inputs.hasItem[at] = itemLists_[at]->currentIndex() >= 0 || heldByte_[at].has_value();
  }
  return inputs;
}

// Compared with shownSlots_, the bytes as loaded or last saved.
bool ShopWindow::hasUnsavedChoices() const {
  if (!session_) return false;
  const SaveValues values = SaveValuesFor(shownShop_, currentInputs());
  // A slot left without an item is a change too: the item it had is gone.
  return !values.ok() || values.bytes != shownSlots_;
}

bool ShopWindow::save() {
  // A lost image is refused before anything else, even with valid choices.
  if (session_ && session_->lost()) {
    CurrentDialogs().Message(kTitle, QStringLiteral("%1 is no longer the image that was opened; nothing "
                                                    "was saved. Open it again to go on.")
                                         .arg(QuotedName(currentRomPath())));
    return false;
  }
  if (!session_) {
    CurrentDialogs().Message(kTitle, QStringLiteral("No ROM image is open, so there is nothing to "
                                                    "save. Choose one with File, Open first."));
    return false;
  }
  const SaveValues values = SaveValuesFor(shownShop_, currentInputs());
  if (!values.ok()) {
    CurrentDialogs().Message(
        kTitle, QStringLiteral("Slot %1 has no item: choose one from its list. Nothing was saved.")
                    .arg(values.emptySlot));
    return false;
  }
  const SlotChoices choices{shownSlots_, values.bytes};
  DialogGuardQuestions questions(kTitle);
  ShopSlots now;
  const bool saved = RunGuarded(
      kTitle, [&] { return TakeValue(SaveShop(session_->image(), shownShop_, choices, questions), now); });
  if (!saved) return false;
  // The file's bytes after the write become the new baseline for unsaved choices.
  shownSlots_ = std::move(now);
  // Where the user kept a value another program wrote, show the file's.
  if (shownSlots_ != values.bytes) showShop(shownShop_, shownSlots_);
  markUnsaved();
  return true;
}

bool ShopWindow::settleUnsavedChoices() {
  if (!hasUnsavedChoices()) return true;
  // Only reached with unsaved choices, which need a session and so a shown shop that FindShop
  // knows.
  const ShopEntry& shown = *FindShop(shownShop_);
  const QString name =
      shown.captionText().isEmpty() ? QStringLiteral("shop %1").arg(shownShop_) : shown.captionText();
  const int chosen = CurrentDialogs().Question(
      kTitle, QStringLiteral("Save the changes to %1?").arg(name),
      {QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel")}, 2);
  // Save counts as settled only if the save succeeds; Discard settles; Cancel and any other answer
  // do not.
  if (chosen == 0) return save();
  return chosen == 1;
}

// After Discard the slots still show the discarded choices, so the shop is loaded again to match
// the file.
bool ShopWindow::settleBeforePlay() {
  if (!settleUnsavedChoices()) return false;
  // Discarded: the window shows what the emulator will play.
  return !hasUnsavedChoices() || loadAndShow(shownShop_);
}

// The window stays open when the user cancels or the save fails.
void ShopWindow::closeEvent(QCloseEvent* event) {
  if (settleUnsavedChoices()) {
    event->accept();
  } else {
    event->ignore();
  }
}

// Only one About window at a time: an existing one gets the current image and is raised.
void ShopWindow::showAbout() {
  if (!about_) {
    about_ = new AboutWindow;
    // Deleted when closed, as well as by this window's destructor.
    about_->setAttribute(Qt::WA_DeleteOnClose);
  }
  about_->setImagePath(currentRomPath());
  about_->show();
  about_->raise();
  about_->activateWindow();
}

// Ignores positions out of range, positions before an image is open, and the shop already shown.
void ShopWindow::scrollDispatch(int position) {
  if (position < 1 || position > kShopCount || !session_ || position == shownShop_) return;
  // One question per drag: after a Cancel, every later position of the same drag snaps back, until
  // sliderReleased resets the flags.
  const bool dragging = shopScroll_->isSliderDown();
  if (dragging && dragHeld_) {
    moveScrollBar(shownShop_);  // cancelled once in this drag: the shop stays
    return;
  }
  if (!dragging || !dragAsked_) {
    // Set when the question is asked during a drag, so later positions of that drag load without
    // asking again.
    dragAsked_ = dragging && hasUnsavedChoices();
    if (!settleUnsavedChoices()) {
      dragHeld_ = dragging;
      moveScrollBar(shownShop_);
      return;
    }
  }
  loadAndShow(position);
}

bool ShopWindow::loadAndShow(int shop) {
  ShopSlots slotBytes;
  // Needs a session, which every caller checks or implies.
  if (!RunGuarded(kTitle, [&] { return TakeValue(LoadShop(session_->image(), shop), slotBytes); })) {
    // Only reached when quitting did not end the program: keep the shown shop
    // and the scroll bar in step.
    moveScrollBar(shownShop_);
    return false;
  }
  showShop(shop, slotBytes);
  return true;
}

// Blocked, so setting the value never runs scrollDispatch again.
void ShopWindow::moveScrollBar(int position) {
  const QSignalBlocker quiet(shopScroll_);
  shopScroll_->setValue(position);
}

// `slotBytes` must hold at least the shop's slotCount bytes.
void ShopWindow::showShop(int shop, const ShopSlots& slotBytes) {
  const ShopEntry& entry = *FindShop(shop);
  locationLabel_->setText(entry.captionText());
  locationLabel_->setToolTip(entry.captionText());  // long captions do not fit the label
  shopScroll_->setAccessibleDescription(
      QStringLiteral("Shop %1 of %2: %3").arg(shop).arg(kShopCount).arg(entry.captionText()));

  for (int s = 1; s <= entry.slotCount; ++s) {
    const auto at = std::size_t(s - 1);
    const std::uint8_t byte = slotBytes[at];
    const QSignalBlocker quiet(itemLists_[at]);
    // A byte with a list entry selects it; any other byte is kept in heldByte_ with no selection,
    // and its number box still shows the byte.
    if (byte < kShopItemCount) {
      heldByte_[at].reset();
      itemLists_[at]->setCurrentIndex(byte);
    } else {
      heldByte_[at] = byte;
      itemLists_[at]->setCurrentIndex(-1);
    }
  }
  // Rewrites every slot's box, unused ones too, from its list and kept byte.
  rewriteNumberBoxes();

  // Unused slots keep what they showed (their number boxes too), unless the
  // shop blanks them.
  for (int s = entry.slotCount + 1; s <= kShopSlotLimit; ++s) {
    const auto at = std::size_t(s - 1);
    QComboBox* combo = itemLists_[at];
    combo->setEnabled(false);
    if (entry.blankSpare) {
      const QSignalBlocker quiet(combo);
      heldByte_[at].reset();
      combo->setCurrentIndex(-1);
      combo->setEditText(QStringLiteral(" "));
    }
  }
  // Enabled after the loop above has disabled the spare slots.
  for (int s = 1; s <= entry.slotCount; ++s) itemLists_[std::size_t(s - 1)]->setEnabled(true);
  shownShop_ = shop;
  // Set last, so markUnsaved and compare_->refresh compare against the shop just shown.
  shownSlots_ = slotBytes;
  markUnsaved();
  compare_->refresh();
}

// Shows or clears the "[*]" mark in the title.
void ShopWindow::markUnsaved() { setWindowModified(hasUnsavedChoices()); }

void ShopWindow::rewriteNumberBoxes() {
  for (int i = 0; i < kShopSlotLimit; ++i) {
    const auto at = std::size_t(i);
    int value = itemLists_[at]->currentIndex();
    // With neither an entry nor a kept byte the box shows "-1", which SaveValuesFor then reports
    // as a slot with no item.
    if (value < 0 && heldByte_[at]) value = *heldByte_[at];
    numberBoxes_[at]->setText(QString::number(value));
  }
}

// Picking an entry drops any kept byte; clearing to no entry leaves it.
void ShopWindow::listSelected(int list) {
  if (itemLists_[std::size_t(list)]->currentIndex() >= 0) heldByte_[std::size_t(list)].reset();
  rewriteNumberBoxes();
  markUnsaved();
}

void ShopWindow::listTyped(int list) {
  // Typed text is not a choice: the list loses its item (and any kept byte),
  // and its number box says so at the next rewrite.
  const auto at = std::size_t(list);
  QComboBox* combo = itemLists_[at];
  heldByte_[at].reset();
  // With no entry selected there is nothing to clear, so the edit text is left as typed.
  if (combo->currentIndex() < 0) {
    markUnsaved();
    return;
  }
  // Dropping the selection clears the edit text: put back what the user sees,
  // with the cursor and any completion selection where they were.
  QLineEdit* edit = combo->lineEdit();
  // Read before clearing the selection, which also clears the edit text.
  const QString typed = edit->text();
  const int cursor = edit->cursorPosition();
  const int start = edit->selectionStart();
  const int length = int(edit->selectedText().size());
  const QSignalBlocker quiet(combo);
  combo->setCurrentIndex(-1);
  edit->setText(typed);
  if (length == 0) {
    edit->setCursorPosition(cursor);
  } else if (cursor == start) {
    // The cursor at the selection's start means the selection runs backwards; a negative length
    // puts the cursor back at `start`.
    edit->setSelection(start + length, -length);
  } else {
    edit->setSelection(start, length);
  }
  markUnsaved();
}

}  // namespace varnel
