// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shop_window.h"

#include "about_window.h"
#include "dialogs.h"
#include "file_drop.h"
#include "shop_item_list.h"
#include "shop_opening.h"
#include "window_icons.h"
#include "window_style.h"

#include <QAction>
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

const QString kTitle = QStringLiteral("Quillop");

// Qt's own file dialog matches patterns in any letter case; the upper-case
// patterns serve dialogs that do not.
const QString kImageFilter = QStringLiteral("Snes Roms (*.smc *.SMC *.sfc *.SFC)");

}  // namespace

Form1::Form1(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("CT store Editor 232"));
  setWindowIcon(ShopWindowIcon());
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);
  // Semi-condensed, so that captions fit the widths they were laid out for.
  setFont(SansFont(8, QFont::SemiCondensed));
  buildControls();
  buildMenu();
  layout()->setSizeConstraint(QLayout::SetFixedSize);
  populatelists();
  connect(new FileDrop(this), &FileDrop::dropped, this, &Form1::OpenPath);
}

Form1::~Form1() {
  // The About window has no parent, so that it can outlive this one on screen.
  delete about_.data();
}

void Form1::buildControls() {
  auto* client = new QWidget(this);
  client->setObjectName(QStringLiteral("client"));
  client->setFixedSize(Twips(6705), Twips(4770));
  setCentralWidget(client);

  hscroll1_ = new QScrollBar(Qt::Horizontal, client);
  hscroll1_->setObjectName(QStringLiteral("HScroll1"));
  hscroll1_->setGeometry(Twips(120), Twips(240), Twips(6375), Twips(255));
  hscroll1_->setRange(1, kShopCount);
  hscroll1_->setSingleStep(1);
  hscroll1_->setPageStep(1);
  hscroll1_->setValue(1);
  hscroll1_->setEnabled(false);
  connect(hscroll1_, &QScrollBar::valueChanged, this, &Form1::scrollDispatch);
  // While tracking, a drag already changes the value at every position.
  connect(hscroll1_, &QScrollBar::sliderMoved, this, [this](int position) {
    if (!hscroll1_->hasTracking()) scrollDispatch(position);
  });

  auto* label1 = new QLabel(QStringLiteral("Store Location"), client);
  label1->setObjectName(QStringLiteral("Label1"));
  label1->setGeometry(Twips(120), Twips(840), Twips(1095), Twips(255));
  label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  label2_ = new QLabel(client);
  label2_->setObjectName(QStringLiteral("Label2"));
  label2_->setGeometry(Twips(1440), Twips(840), Twips(5055), Twips(375));
  label2_->setFont(SerifFont(6.75));
  label2_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label2_->setWordWrap(true);

  QWidget* previous = hscroll1_;
  for (int i = 0; i < kShopSlotLimit; ++i) {
    const int column = i / 8;
    const int top = Twips(1560 + 360 * (i % 8));
    auto* combo = new QComboBox(client);
    combo->setObjectName(QStringLiteral("Combo1(%1)").arg(i));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);  // typing never adds an entry
    combo->setGeometry(Twips(column == 0 ? 120 : 3360), top, Twips(2535), Twips(315));
    connect(combo, &QComboBox::currentIndexChanged, this, [this, i] { listSelected(i); });
    connect(combo, &QComboBox::activated, this, [this, i] { listSelected(i); });
    connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this, i] { listTyped(i); });
    combo1_[std::size_t(i)] = combo;
    QWidget::setTabOrder(previous, combo);
    previous = combo;

    auto* text = new QLineEdit(QStringLiteral("0"), client);
    text->setObjectName(QStringLiteral("Text%1").arg(i + 1));
    text->setGeometry(Twips(column == 0 ? 2640 : 5880), top, Twips(615), Twips(285));
    text->setEnabled(false);  // shows ids; never typed into
    text_[std::size_t(i)] = text;
  }
  for (QLineEdit* text : text_) {
    QWidget::setTabOrder(previous, text);
    previous = text;
  }
}

void Form1::buildMenu() {
  QMenu* mnufile = menuBar()->addMenu(QStringLiteral("&File"));
  mnufile->setObjectName(QStringLiteral("mnufile"));
  mnufile->menuAction()->setObjectName(QStringLiteral("mnufile"));

  QAction* mnuopen = mnufile->addAction(QStringLiteral("&Open"));
  mnuopen->setObjectName(QStringLiteral("mnuopen"));
  connect(mnuopen, &QAction::triggered, this, &Form1::Open);

  QAction* mnusave = mnufile->addAction(QStringLiteral("&Save"));
  mnusave->setObjectName(QStringLiteral("mnusave"));
  connect(mnusave, &QAction::triggered, this, &Form1::Save);

  QAction* mnusep = mnufile->addSeparator();
  mnusep->setObjectName(QStringLiteral("mnusep"));

  QAction* mnuexit = mnufile->addAction(QStringLiteral("&Exit"));
  mnuexit->setObjectName(QStringLiteral("mnuexit"));
  connect(mnuexit, &QAction::triggered, this, &QWidget::close);

  // A command on the bar itself, with no drop-down.
  auto* mnuabout = new QAction(QStringLiteral("&About"), this);
  mnuabout->setObjectName(QStringLiteral("mnuabout"));
  menuBar()->addAction(mnuabout);
  connect(mnuabout, &QAction::triggered, this, &Form1::ShowAbout);
}

void Form1::populatelists() {
  const QStringList names = ShopItemNames();
  for (QComboBox* combo : combo1_) {
    const QSignalBlocker quiet(combo);
    combo->addItems(names);
    combo->setCurrentIndex(-1);
  }
}

void Form1::Open() {
  const QString chosen = CurrentDialogs().OpenFile(QStringLiteral("Open"), kImageFilter);
  if (chosen.isEmpty()) return;  // cancelled: the window keeps what it shows
  OpenPath(chosen);
}

void Form1::OpenPath(const QString& chosen) {
  // A file that cannot be this game's image is refused before anything changes.
  if (!AcceptShopImage(chosen, currentRomPath_)) return;
  ShopSlots slotBytes;
  if (!RunGuarded(kTitle, [&] { return LoadShop(chosen, 1, slotBytes); })) return;
  currentRomPath_ = chosen;
  moveScrollBar(1);
  showShop(1, slotBytes);
  hscroll1_->setEnabled(true);
}

void Form1::Save() {
  if (currentRomPath_.isEmpty()) {
    CurrentDialogs().Message(kTitle, QStringLiteral("No ROM image is open, so there is nothing to "
                                                    "save. Choose one with File, Open first."));
    return;
  }
  SlotInputs inputs;
  for (int i = 0; i < kShopSlotLimit; ++i) {
    const auto at = std::size_t(i);
    inputs.numberTexts[at] = text_[at]->text();
    inputs.hasItem[at] = combo1_[at]->currentIndex() >= 0 || heldByte_[at].has_value();
  }
  const SaveValues values = SaveValuesFor(shownShop_, inputs);
  if (!values.ok()) {
    CurrentDialogs().Message(
        kTitle, QStringLiteral("Slot %1 has no item: choose one from its list. Nothing was saved.")
                    .arg(values.emptySlot));
    return;
  }
  const QString path = currentRomPath_;
  const int shop = shownShop_;
  RunGuarded(kTitle, [&] { return SaveShop(path, shop, values.bytes); });
}

void Form1::ShowAbout() {
  if (!about_) {
    about_ = new Form2;
    about_->setAttribute(Qt::WA_DeleteOnClose);
  }
  about_->show();
  about_->raise();
  about_->activateWindow();
}

void Form1::scrollDispatch(int position) {
  if (position < 1 || position > kShopCount || currentRomPath_.isEmpty()) return;
  loadAndShow(position);
}

bool Form1::loadAndShow(int shop) {
  ShopSlots slotBytes;
  const QString path = currentRomPath_;
  if (!RunGuarded(kTitle, [&] { return LoadShop(path, shop, slotBytes); })) {
    // Only reached when quitting did not end the program: keep the shown shop
    // and the scroll bar in step.
    moveScrollBar(shownShop_);
    return false;
  }
  showShop(shop, slotBytes);
  return true;
}

void Form1::moveScrollBar(int position) {
  const QSignalBlocker quiet(hscroll1_);
  hscroll1_->setValue(position);
}

void Form1::showShop(int shop, const ShopSlots& slotBytes) {
  const ShopEntry& entry = *FindShop(shop);
  label2_->setText(entry.captionText());
  label2_->setToolTip(entry.captionText());  // long captions do not fit the label

  for (int s = 1; s <= entry.slotCount; ++s) {
    const auto at = std::size_t(s - 1);
    const std::uint8_t byte = slotBytes[at];
    const QSignalBlocker quiet(combo1_[at]);
    if (byte < kShopItemCount) {
      heldByte_[at].reset();
      combo1_[at]->setCurrentIndex(byte);
    } else {
      heldByte_[at] = byte;
      combo1_[at]->setCurrentIndex(-1);
    }
  }
  rewriteNumberBoxes();

  // Unused slots keep what they showed (their number boxes too), unless the
  // shop blanks them.
  for (int s = entry.slotCount + 1; s <= kShopSlotLimit; ++s) {
    const auto at = std::size_t(s - 1);
    QComboBox* combo = combo1_[at];
    combo->setEnabled(false);
    if (entry.blankSpare) {
      const QSignalBlocker quiet(combo);
      heldByte_[at].reset();
      combo->setCurrentIndex(-1);
      combo->setEditText(QStringLiteral(" "));
    }
  }
  for (int s = 1; s <= entry.slotCount; ++s) combo1_[std::size_t(s - 1)]->setEnabled(true);
  shownShop_ = shop;
}

void Form1::rewriteNumberBoxes() {
  for (int i = 0; i < kShopSlotLimit; ++i) {
    const auto at = std::size_t(i);
    int value = combo1_[at]->currentIndex();
    if (value < 0 && heldByte_[at]) value = *heldByte_[at];
    text_[at]->setText(QString::number(value));
  }
}

void Form1::listSelected(int list) {
  if (combo1_[std::size_t(list)]->currentIndex() >= 0) heldByte_[std::size_t(list)].reset();
  rewriteNumberBoxes();
}

void Form1::listTyped(int list) {
  // Typed text is not a choice: the list loses its item (and any kept byte),
  // and its number box says so at the next rewrite.
  const auto at = std::size_t(list);
  QComboBox* combo = combo1_[at];
  heldByte_[at].reset();
  if (combo->currentIndex() < 0) return;
  // Dropping the selection clears the edit text: put back what the user sees,
  // with the cursor and any completion selection where they were.
  QLineEdit* edit = combo->lineEdit();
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
    edit->setSelection(start + length, -length);
  } else {
    edit->setSelection(start, length);
  }
}

}  // namespace varnel
