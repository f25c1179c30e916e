// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "character_window.h"

#include "address_message.h"
#include "box_title.h"
#include "character_pictures.h"
#include "choice_picture.h"
#include "dialogs.h"
#include "etched_group.h"
#include "focus_ring.h"
#include "item_catalogue.h"
#include "item_picker.h"
#include "item_strength.h"
#include "item_strength_dialog.h"
#include "numeric_field.h"
#include "original_summary.h"
#include "picture_toggle.h"
#include "portrait_view.h"
#include "window_frame.h"
#include "window_help.h"
#include "window_key_filter.h"
#include "window_style.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace varnel {
namespace {

// The client height in twips, the same in both widths; setWide fixes it together with the width
// the pane toggle chooses.
constexpr int kClientHeight = 6480;
// Point sizes: kFieldPoints for the fixed font of the fields and their labels, kButtonPoints for
// the sans font of the picker buttons and the item list.
constexpr qreal kFieldPoints = 12;
constexpr qreal kButtonPoints = 9.75;

// Top-left corners inside Frame1, by character.
constexpr QPoint kPortraitCorners[kCharacterCount] = {{50, 120},    {50, 1560}, {1485, 1560}, {45, 3000},
                                                      {1485, 3000}, {50, 4440}, {1485, 4440}};

// Where each field group's rows go, in CharacterFieldGroup order (twips).
struct GroupLayout {
  // A row's top is top + rowStep * row. For example, row 3 of the stats group lies at 0 + 360 * 3
  // = 1080, and row 0 of the money group lies at 6000.
  int top;
  int rowStep;
  int captionLeft;  // label or button
  int captionWidth;
  int fieldLeft;
  int firstLabelIndex;  // the labels are Label1(first + row)
};
// Indexed by FieldSpec::group. The money group's firstLabelIndex of 13 makes its label Label1(13 +
// row), so it follows the stats labels Label1(0) onward.
constexpr GroupLayout kGroups[] = {
    {0, 360, 2925, 1350, 4320, 0},     // stats: a label beside each field
    {4440, 360, 3240, 1050, 4275, 0},  // equipment: a picker button beside each field
    {6000, 360, 120, 855, 1080, 13},   // money
};
// Each item picker opens over the caption column, at the same y as its own field, so it covers the
// picker buttons while it shows.
constexpr int kPickerLeft = 2760;
constexpr int kPickerWidth = 2415;

// Builds array-style object names such as "Image1(3)" or "Command1(38)", which are the names the
// tests look up.
QString Indexed(const char* name, int index) {
  return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

}  // namespace

// The build steps run in a fixed order. orderTabStops needs every control that the builders
// create, and selectCharacter(0) needs the portraits, the preview and the address switch.
// setWide(false) starts the window narrow with the pane hidden.
CharacterWindow::CharacterWindow(RomLocation location, QWidget* parent)
    : RecordWindow(std::move(location), MakeCharacterTables(), CharacterBoxTitle(), CharacterTable.imageEnd,
                   FixedWindowFlags(), parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowIcon(CharacterEditorIcon());
  ShowKeyboardFocus();
  buildPortraits();
  buildFields();
  buildItemPane();
  setWide(false);

  auto* keys = new WindowKeyFilter(this);
  // Typing a character anywhere in the window closes any open item picker.
  connect(keys, &WindowKeyFilter::characterTyped, this, &CharacterWindow::hidePickers);
  wireImageServices();
  // QList::value gives nullptr for a character outside the list, so the compare code gets no
  // portrait for it.
  wireCompare(
      QStringLiteral("Revert Character to Original"),
      [this](int c) -> QWidget* { return portraits_.value(c); }, OriginalSummary);
  help_ = new WindowHelp(this, {.program = QStringLiteral("Varnel_Char"),
                                .imagePath = [this] { return this->location().imagePath(); },
                                .tell = [](const QString& title,
                                           const QString& text) { CurrentDialogs().Message(title, text); }});
  AddCloseWindowKey(this);
  AddQuitKey(this);
  orderTabStops();

  // The window's load: Chrono first, then the list loses its id prefixes.
  selectCharacter(0);
  // Each list entry loses its first five characters. The rows stay in catalogue order, so a row
  // number is still the item id that editItemStrength passes on.
  for (int p = 0; p < itemList_->count(); ++p) {
    QListWidgetItem* item = itemList_->item(p);
    item->setText(item->text().mid(5));
  }
}

// Seven portraits sit inside Frame1, each 1440 twips square at its corner from kPortraitCorners. A
// click selects that character. Image2 repeats the chosen portrait at a smaller size.
void CharacterWindow::buildPortraits() {
  portraitFrame_ = new EtchedGroup(this);
  portraitFrame_->setObjectName(QStringLiteral("Frame1"));
  portraitFrame_->setGeometry(TwipRect(0, 0, 2970, 5925));
  portraitGroup_ = new ChoiceGroup(this);
  for (int c = 0; c < kCharacterCount; ++c) {
    auto* portrait = new PortraitView(portraitFrame_);
    portrait->setObjectName(Indexed("Image1", c));
    const QPoint at = kPortraitCorners[c];
    portrait->setGeometry(TwipRect(at.x(), at.y(), 1440, 1440));
    portrait->setPixmap(CharacterPortrait(c));
    portrait->setToolTip(QString::fromLatin1(CharacterName(c)));
    // c is captured by value, so each portrait selects its own character.
    connect(portrait, &PortraitView::clicked, this, [this, c] { selectCharacter(c); });
    portraits_.append(portrait);
  }
  // The ChoiceGroup gets every portrait, with the first one passed as its initial member.
  portraitGroup_->setMembers({portraits_.begin(), portraits_.end()}, portraits_.first());
  preview_ = new QLabel(portraitFrame_);
  preview_->setObjectName(QStringLiteral("Image2"));
  preview_->setGeometry(TwipRect(1800, 480, 765, 765));
  preview_->setScaledContents(true);
  preview_->setFrameStyle(QFrame::Box | QFrame::Plain);
}

void CharacterWindow::buildFields() {
  // There is one control per field spec that the record layer lists, money included.
  for (int f = 0; f < records().fieldCount(); ++f) addField(f);
  showAddresses_ = new QCheckBox(QStringLiteral("Pop-up Addresses"), this);
  showAddresses_->setObjectName(QStringLiteral("ShowAddresses1"));
  showAddresses_->setGeometry(TwipRect(2760, 6120, 2295, 195));
  WindowKeyFilter::LetChooseKeysThrough(showAddresses_);
}

// The field gets this window as its event filter, so a mouse release on it can show its address.
// Example: equipment row 2 lies at 4440 + 360 * 2 = 5160.
void CharacterWindow::addField(int f) {
  const FieldSpec& fieldSpec = records().field(f);
  const GroupLayout& group = kGroups[fieldSpec.group];
  const int y = group.top + group.rowStep * fieldSpec.row;
  NumericField* field = fields().create(f, this);
  field->setFont(FixedFont(kFieldPoints));
  field->installEventFilter(this);
  field->setGeometry(TwipRect(group.fieldLeft, y, 855, 360));

  // A picker field gets a button and a hidden ItemPicker instead of a label. The field carries the
  // offset tip, and the button comes before the field in the Tab order. The early return skips the
  // label.
  if (fieldSpec.role == FieldRole::ItemPicker) {
    auto* button = new QPushButton(QLatin1String(fieldSpec.caption), this);
    button->setObjectName(Indexed("Command1", fieldSpec.index));
    button->setGeometry(TwipRect(group.captionLeft, y, group.captionWidth, 375));
    button->setFont(SansFont(kButtonPoints));
    field->setToolTip(fieldSpec.offsetTip());
    auto* picker = new ItemPicker(field, ItemCatalogue, this);
    picker->setObjectName(Indexed("ItemChanger", fieldSpec.index));
    picker->setGeometry(TwipRect(kPickerLeft, y, kPickerWidth, 315));
    picker->hide();
    button->setAccessibleName(QStringLiteral("Open the %1 list").arg(field->accessibleName()));
    picker->setAccessibleName(QStringLiteral("%1 list").arg(field->accessibleName()));
    WindowKeyFilter::LetChooseKeysThrough(button);
    connect(button, &QPushButton::clicked, picker, &ItemPicker::open);
    addPicker(picker);
    fieldOrder_ << button << field;
    return;
  }
  // Any other field gets a right-aligned label, whose buddy is the field.
  fieldOrder_ << field;
  auto* label = new QLabel(QLatin1String(fieldSpec.caption), this);
  label->setObjectName(Indexed("Label1", group.firstLabelIndex + fieldSpec.row));
  label->setGeometry(TwipRect(group.captionLeft, y, group.captionWidth, 360));
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setFont(FixedFont(kFieldPoints));
  label->setBuddy(field);
  // The money is no byte of a block: its caption names no offset.
  if (fieldSpec.group != kMoneyGroup) label->setToolTip(fieldSpec.offsetTip());
}

// In narrow mode the client area is 5550 - 105 = 5445 twips wide, and the strip ends exactly there
// (5190 + 255). The pane starts at 5520, so only the wide client of 8430 twips shows it.
void CharacterWindow::buildItemPane() {
  const QRect strip = TwipRect(5190, 0, 255, 5895);
  paneToggle_ = new PictureToggle(ToggleStripPicture(false, strip.size()),
                                  ToggleStripPicture(true, strip.size()), this);
  paneToggle_->setObjectName(QStringLiteral("Check1"));
  paneToggle_->setGeometry(strip);
  paneToggle_->setAccessibleName(QStringLiteral("Item Editor pane"));
  connect(paneToggle_, &PictureToggle::toggled, this, &CharacterWindow::setWide);

  itemPane_ = new EtchedGroup(QStringLiteral("Item Editor"), this);
  itemPane_->setObjectName(QStringLiteral("Frame2"));
  itemPane_->setGeometry(TwipRect(5520, 0, 2895, 5895));
  itemList_ = new QListWidget(itemPane_);
  itemList_->setObjectName(QStringLiteral("ItemList"));
  itemList_->setGeometry(TwipRect(120, 240, 2655, 5580));
  itemList_->setFont(SansFont(kButtonPoints));
  itemList_->setAccessibleName(QStringLiteral("Item Editor"));
  itemList_->setAccessibleDescription(
      QStringLiteral("Enter or a double-click asks for the chosen item's strength."));
  // Rows are added in id order, 0 to kStrengthItemCount - 1, so a row number equals its item id.
  for (int id = 0; id < kStrengthItemCount; ++id) {
    itemList_->addItem(QString::fromLatin1(ItemCatalogue[std::size_t(id)]));
  }
  connect(itemList_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { editItemStrength(itemList_->row(item)); });
  // Enter alone, as a double-click: "activated" also comes from a single
  // click under some desktops.
  WindowKeyFilter::LetChooseKeysThrough(itemList_);
  // The filter catches Enter and Return here; see eventFilter.
  itemList_->installEventFilter(this);
}

void CharacterWindow::orderTabStops() {
  // Portraits (one stop, wherever it is among them), the fields row by row,
  // the switch, the strip and the item list while the pane shows.
  QWidget* previous = portraits_.last();
  // The chain runs through fieldOrder_ in the order addField appended to it, so each picker button
  // comes just before its field.
  for (QWidget* next : fieldOrder_) {
    QWidget::setTabOrder(previous, next);
    previous = next;
  }
  QWidget::setTabOrder(previous, showAddresses_);
  QWidget::setTabOrder(showAddresses_, paneToggle_);
  QWidget::setTabOrder(paneToggle_, itemList_);
}

void CharacterWindow::editItemStrength(int row) {
  if (session().lost()) return;  // reported once; nothing more is written
  // QListWidget::item gives nullptr for row -1 (no current row), and then nothing is asked.
  if (QListWidgetItem* item = itemList_->item(row))
    EditItemStrength(row, item->text(), showAddresses_->isChecked(), session().image());
}

void CharacterWindow::setWide(bool wide) {
  // Narrow gives 5550 - 105 = 5445 twips, wide gives 8535 - 105 = 8430.
  const int outer = wide ? kWideWindowTwips : kNarrowWindowTwips;
  setFixedSize(Twips(outer - kWindowBorderTwips), Twips(kClientHeight));
  // Beyond the edge the pane is out of sight: out of the Tab order too.
  itemPane_->setVisible(wide);
}

// The flag is set only for the duration of the call, so selectCharacter skips the address message.
// A negative argument re-shows records().currentEntry().
void CharacterWindow::selectQuietly(int character) {
  quietSelection_ = true;
  selectCharacter(character < 0 ? records().currentEntry() : character);
  quietSelection_ = false;
}

// The portrait border, preview and caption change first. Then commitShown writes the character
// that was shown; when it reports false, the fields are not refilled for the new character.
void CharacterWindow::selectCharacter(int character) {
  const ImageFile image = location().file();
  if (showAddresses_->isChecked() && !quietSelection_)
    ShowAddress(CharacterBoxTitle(), image, *CharacterTable.records[0](character));
  for (int c = 0; c < kCharacterCount; ++c) portraits_[c]->setSelected(c == character);
  portraitGroup_->setCurrent(portraits_[character]);
  preview_->setPixmap(portraits_[character]->pixmap());
  preview_->setAccessibleName(QString::fromLatin1(CharacterName(character)));
  setCaption(QString::fromLatin1(CharacterName(character)));
  hidePickers();
  if (!commitShown()) return;
  showEntry(character);
}

// Unchecking the switch first keeps selectCharacter(0) from showing an address; that call commits
// the shown values. The close is accepted whatever the commit gives.
void CharacterWindow::closeEvent(QCloseEvent* event) {
  showAddresses_->setChecked(false);
  selectCharacter(0);
  event->accept();
}

// Enter or Return in the item list opens the strength question and is consumed; other list keys
// pass on. A mouse release on a field, with addresses ticked, shows that field's start; fieldOf
// gives -1 for anything else.
bool CharacterWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == itemList_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      editItemStrength(itemList_->currentRow());
      return true;
    }
    return QWidget::eventFilter(watched, event);
  }
  if (event->type() == QEvent::MouseButtonRelease && showAddresses_->isChecked()) {
    const int f = fields().fieldOf(watched);
    if (f >= 0) ShowAddress(CharacterBoxTitle(), location().file(), *records().fieldStart(f));
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace varnel
