// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "character_window.h"

#include "address_message.h"
#include "character_pictures.h"
#include "dialogs.h"
#include "item_catalogue.h"
#include "item_picker.h"
#include "item_strength.h"
#include "numeric_field.h"
#include "picture_toggle.h"
#include "portrait_view.h"
#include "window_key_filter.h"
#include "window_style.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace varnel {
namespace {

constexpr int kClientHeight = 6480;
constexpr int kRowStep = 360;
constexpr int kButtonRows[] = {4440, 4800, 5160, 5520};
constexpr int kFirstEquipmentField = 12;

// Top-left corners inside Frame1, by character.
constexpr QPoint kPortraitCorners[kCharacterCount] = {{50, 120},    {50, 1560}, {1485, 1560}, {45, 3000},
                                                      {1485, 3000}, {50, 4440}, {1485, 4440}};

constexpr qreal kFieldPoints = 12;
constexpr qreal kButtonPoints = 9.75;

QString Indexed(const char* name, int index) {
  return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index);
}

QLabel* FieldLabel(const QString& text, int index, const QRect& place, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(Indexed("Label1", index));
  label->setGeometry(place);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setFont(FixedFont(kFieldPoints));
  return label;
}

}  // namespace

CharacterWindow::CharacterWindow(CharacterTables tables, RomLocation location, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      tables_(std::move(tables)),
      location_(std::move(location)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(EditorTitle());
  setWindowIcon(CharacterEditorIcon());
  buildPortraits();
  buildFields();
  buildItemPane();
  setWide(false);

  auto* keys = new WindowKeyFilter(this);
  connect(keys, &WindowKeyFilter::characterTyped, this, &CharacterWindow::hidePickers);

  // The window's load: Chrono first, then the list loses its id prefixes.
  select(0);
  for (int p = 0; p < itemList_->count(); ++p) {
    QListWidgetItem* item = itemList_->item(p);
    item->setText(item->text().mid(5));
  }
}

void CharacterWindow::buildPortraits() {
  frame1_ = new QGroupBox(this);
  frame1_->setObjectName(QStringLiteral("Frame1"));
  frame1_->setGeometry(TwipRect(0, 0, 2970, 5925));
  for (int c = 0; c < kCharacterCount; ++c) {
    auto* portrait = new PortraitView(frame1_);
    portrait->setObjectName(Indexed("Image1", c));
    const QPoint at = kPortraitCorners[c];
    portrait->setGeometry(TwipRect(at.x(), at.y(), 1440, 1440));
    portrait->setPixmap(CharacterPortrait(c));
    portrait->setToolTip(QString::fromLatin1(CharacterNames[std::size_t(c)]));
    connect(portrait, &PortraitView::clicked, this, [this, c] { select(c); });
    portraits_[std::size_t(c)] = portrait;
  }
  preview_ = new QLabel(frame1_);
  preview_->setObjectName(QStringLiteral("Image2"));
  preview_->setGeometry(TwipRect(1800, 480, 765, 765));
  preview_->setScaledContents(true);
  preview_->setFrameStyle(QFrame::Box | QFrame::Plain);
}

void CharacterWindow::buildFields() {
  for (int f = 0; f < kCharacterFieldCount; ++f) {
    const CharacterField& layout = CharacterFields[std::size_t(f)];
    auto* field = new NumericField(layout.limit, layout.maxLength(), false, this);
    field->setObjectName(Indexed("PROP", layout.index));
    field->setFont(FixedFont(kFieldPoints));
    field->installEventFilter(this);
    fields_[std::size_t(f)] = field;
    const QString offset = QStringLiteral("+%1").arg(layout.index);

    if (layout.isMoney()) {
      FieldLabel(QString::fromLatin1(layout.caption), 13, TwipRect(120, 6000, 855, 360), this);
      field->setGeometry(TwipRect(1080, 6000, 855, 360));
    } else if (f < kFirstEquipmentField) {
      const int y = kRowStep * f;
      QLabel* label = FieldLabel(QString::fromLatin1(layout.caption), f, TwipRect(2925, y, 1350, 360), this);
      label->setToolTip(offset);
      field->setGeometry(TwipRect(4320, y, 855, 360));
    } else {
      const int row = f - kFirstEquipmentField;
      const int y = kButtonRows[row];
      auto* button = new QPushButton(QString::fromLatin1(layout.caption), this);
      button->setObjectName(Indexed("Command1", layout.index));
      button->setGeometry(TwipRect(3240, y, 1050, 375));
      button->setFont(SansFont(kButtonPoints));
      field->setGeometry(TwipRect(4275, y, 855, 360));
      field->setToolTip(offset);
      auto* picker = new ItemPicker(field, this);
      picker->setObjectName(Indexed("ItemChanger", layout.index));
      picker->setGeometry(TwipRect(2760, y, 2415, 315));
      picker->hide();
      connect(button, &QPushButton::clicked, picker, &ItemPicker::open);
      pickers_[std::size_t(row)] = picker;
    }
  }

  showAddresses_ = new QCheckBox(QStringLiteral("Pop-up Addresses"), this);
  showAddresses_->setObjectName(QStringLiteral("ShowAddresses1"));
  showAddresses_->setGeometry(TwipRect(2760, 6120, 2295, 195));
}

void CharacterWindow::buildItemPane() {
  const QRect strip = TwipRect(5190, 0, 255, 5895);
  strip_ = new PictureToggle(ToggleStripPicture(false, strip.size()), ToggleStripPicture(true, strip.size()),
                             this);
  strip_->setObjectName(QStringLiteral("Check1"));
  strip_->setGeometry(strip);
  connect(strip_, &PictureToggle::toggled, this, &CharacterWindow::setWide);

  frame2_ = new QGroupBox(QStringLiteral("Item Editor"), this);
  frame2_->setObjectName(QStringLiteral("Frame2"));
  frame2_->setGeometry(TwipRect(5520, 0, 2895, 5895));
  itemList_ = new QListWidget(frame2_);
  itemList_->setObjectName(QStringLiteral("ItemList"));
  itemList_->setGeometry(TwipRect(120, 240, 2655, 5580));
  itemList_->setFont(SansFont(kButtonPoints));
  for (int id = 0; id < kStrengthItemCount; ++id)
    itemList_->addItem(QString::fromLatin1(ItemCatalogue[std::size_t(id)]));
  connect(itemList_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    EditItemStrength(itemList_->row(item), item->text(), showAddresses_->isChecked(), location_.imagePath());
  });
}

void CharacterWindow::setWide(bool wide) {
  const int outer = wide ? kWideWindowTwips : kNarrowWindowTwips;
  setFixedSize(Twips(outer - kWindowBorderTwips), Twips(kClientHeight));
}

void CharacterWindow::hidePickers() {
  for (ItemPicker* picker : pickers_) picker->hide();
}

CharacterFieldTexts CharacterWindow::fieldTexts() const {
  CharacterFieldTexts texts;
  for (int f = 0; f < kCharacterFieldCount; ++f) texts[std::size_t(f)] = fields_[std::size_t(f)]->text();
  return texts;
}

void CharacterWindow::showTexts(const CharacterFieldTexts& texts) {
  for (int f = 0; f < kCharacterFieldCount; ++f) fields_[std::size_t(f)]->setText(texts[std::size_t(f)]);
}

void CharacterWindow::select(int character) {
  const QString path = location_.imagePath();
  if (showAddresses_->isChecked()) ShowAddress(path, std::uint32_t(CharacterStart[std::size_t(character)]));
  for (int c = 0; c < kCharacterCount; ++c) portraits_[std::size_t(c)]->setSelected(c == character);
  preview_->setPixmap(portraits_[std::size_t(character)]->pixmap());
  setWindowTitle(QString::fromLatin1(CharacterNames[std::size_t(character)]));
  hidePickers();

  if (tables_.CharacterSelected) {
    // The texts are taken once, so a retried save writes what was typed.
    const CharacterFieldTexts typed = fieldTexts();
    CharacterCommit commit;
    const bool saved = RunGuarded(EditorTitle(), [&] {
      commit = CommitCurrentCharacter(tables_, typed, path);
      return commit.status;
    });
    if (!saved) return;
    showTexts(commit.texts);
  }
  tables_.CharacterSelected = true;
  tables_.CurrentCharacter = character;
  if (!RunGuarded(EditorTitle(), [&] { return LoadAllCharacters(tables_, path); })) return;
  showTexts(CharacterFieldTextsFor(tables_, character));
}

void CharacterWindow::closeEvent(QCloseEvent* event) {
  showAddresses_->setChecked(false);
  select(0);
  event->accept();
}

bool CharacterWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease && showAddresses_->isChecked()) {
    for (int f = 0; f < kCharacterFieldCount; ++f) {
      if (watched != fields_[std::size_t(f)]) continue;
      ShowAddress(location_.imagePath(), CharacterFieldOffset(f, tables_.CurrentCharacter));
      break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace varnel
