// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemy_window.h"

#include "address_message.h"
#include "dialogs.h"
#include "enemy_gallery.h"
#include "enemy_portraits.h"
#include "item_picker.h"
#include "numeric_field.h"
#include "window_key_filter.h"
#include "window_style.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

namespace varnel {
namespace {

const QColor kVictoryColour(141, 182, 248);
const QColor kStatsColour(248, 237, 214);
const QColor kNameColour(204, 235, 253);
const QColor kPickerColour(255, 255, 192);

constexpr int kFieldWidth = 57;
constexpr int kFieldHeight = 24;
constexpr int kFieldLeft = 90;
constexpr int kGroupWidth = 153;

QGroupBox* MakeGroup(QWidget* parent, const char* name, const QString& caption, const QRect& geometry,
                     const QColor& background) {
  auto* group = new QGroupBox(caption, parent);
  group->setObjectName(QLatin1String(name));
  group->setGeometry(geometry);
  group->setAutoFillBackground(true);
  QPalette palette = group->palette();
  PaintBackground(palette, QPalette::Window, background);
  PaintBackground(palette, QPalette::Button, background);
  group->setPalette(palette);
  return group;
}

// Field rows: (field caption, group, row top). The groups are 0 = VICTORY
// STATS, 1 = ENEMY STATS, 2 = MAGIC DEFENSE.
struct Row {
  const char* caption;
  int group;
  int top;
};
constexpr Row kRows[] = {
    {"EXP=", 0, 16},       {"MONEY=", 0, 40},  {"TECH=", 0, 64},     {"ITEM=", 0, 88},
    {"CHARM=", 0, 112},    {"HP=", 1, 16},     {"OFFENSE=", 1, 40},  {"DEFENSE=", 1, 64},
    {"SPEED=", 1, 88},     {"EVADE=", 1, 112}, {"HOSTILE=", 1, 136}, {"ENDING=", 1, 160},
    {"LIGHTNING=", 2, 32}, {"SHADOW=", 2, 56}, {"WATER=", 2, 80},    {"FIRE=", 2, 104},
};

int FieldByCaption(const char* caption) {
  for (int f = 0; f < kEnemyFieldCount; ++f) {
    if (qstrcmp(EnemyFields[std::size_t(f)].caption, caption) == 0) return f;
  }
  return -1;
}

QString ControlName(const EnemyField& field) {
  return QStringLiteral("%1(%2)")
      .arg(field.record == EnemyRecordKind::Stats ? QStringLiteral("PROP") : QStringLiteral("PROP2"))
      .arg(field.offset);
}

}  // namespace

EnemyWindow::EnemyWindow(EnemyTables& tables, RomLocation location, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      tables_(tables),
      location_(std::move(location)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(EditorTitle());
  setWindowIcon(VarnelIcon());
  setFixedSize(632, 425);

  buildGallery();
  buildFieldGroups();
  buildPreview();

  showAddresses_ = new QCheckBox(QStringLiteral("Pop-up Addresses"), this);
  showAddresses_->setObjectName(QStringLiteral("ShowAddresses1"));
  showAddresses_->setGeometry(328, 410, 305, 15);

  auto* keys = new WindowKeyFilter(this);
  connect(keys, &WindowKeyFilter::characterTyped, this, &EnemyWindow::hidePickers);

  // Start-up, in this order.
  SelectEnemy(3);
  menuScroll_->setMaximum(kEraPageCount - 1);
  preview_->resize(preview_->width(), 153);
  for (QGroupBox* page : pages_) page->move(0, 0);
  pages_[0]->raise();
  if (const QScreen* display = screen()) move(display->availableGeometry().center() - rect().center());
}

void EnemyWindow::buildGallery() {
  for (int p = 0; p < kEraPageCount; ++p) {
    auto* page = new QGroupBox(QString::fromUtf8(EraPageCaptions[std::size_t(p)]), this);
    page->setObjectName(QStringLiteral("Frame1(%1)").arg(p));
    page->setGeometry(0, 0, 329, 409);
    page->setAutoFillBackground(true);
    pages_[std::size_t(p)] = page;
  }
  for (int i = 0; i < kEnemyCount; ++i) {
    auto* picture = new EnemyPicture(i, pages_[std::size_t(EnemyRoster[std::size_t(i)].page)]);
    connect(picture, &EnemyPicture::clicked, this, &EnemyWindow::SelectEnemy);
    connect(picture, &EnemyPicture::hovered, this, &EnemyWindow::hoverPicture);
    pictures_[std::size_t(i)] = picture;
  }
  menuScroll_ = new QScrollBar(Qt::Horizontal, this);
  menuScroll_->setObjectName(QStringLiteral("MenuScroll"));
  menuScroll_->setGeometry(0, 408, 329, 17);
  menuScroll_->setRange(0, 0);
  menuScroll_->setSingleStep(1);
  menuScroll_->setPageStep(1);
  connect(menuScroll_, &QScrollBar::valueChanged, this,
          [this](int page) { pages_[std::size_t(page)]->raise(); });
}

NumericField* EnemyWindow::addField(QGroupBox* group, int f, int rowTop, qreal captionPoints) {
  const EnemyField& field = EnemyFields[std::size_t(f)];
  auto* edit = new NumericField(field.limit(), field.width == 2 ? 5 : 3,
                                field.record == EnemyRecordKind::Stats && field.offset == 0, group);
  edit->setObjectName(ControlName(field));
  edit->setGeometry(kFieldLeft, rowTop, kFieldWidth, kFieldHeight);
  edit->setFont(FixedFont(12));
  const QString tooltip = QStringLiteral("+%1").arg(field.offset);
  const bool isPickerRow =
      field.record == EnemyRecordKind::Rewards && (field.offset == 4 || field.offset == 5);
  if (isPickerRow) {
    auto* button = new QPushButton(QString::fromLatin1(field.caption), group);
    button->setObjectName(QStringLiteral("Command1(%1)").arg(field.offset));
    button->setGeometry(2, rowTop, 78, 25);
    button->setFlat(true);
    button->setAutoFillBackground(true);
    button->setFont(SansFont(12));
    button->setToolTip(tooltip);
    auto* picker = new ItemPicker(edit, this);
    picker->setObjectName(QStringLiteral("ItemChanger(%1)").arg(field.offset));
    picker->setGeometry(288, rowTop, 185, 21);
    QPalette palette = picker->palette();
    palette.setColor(QPalette::Base, kPickerColour);
    palette.setColor(QPalette::Button, kPickerColour);
    picker->setPalette(palette);
    picker->hide();
    (field.offset == 4 ? itemPicker_ : charmPicker_) = picker;
    connect(button, &QPushButton::clicked, picker, &ItemPicker::open);
  } else {
    auto* caption = new QLabel(QString::fromLatin1(field.caption), group);
    caption->setGeometry(0, rowTop, kFieldLeft - 2, kFieldHeight);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setFont(FixedFont(captionPoints));
    caption->setToolTip(tooltip);
  }
  return edit;
}

void EnemyWindow::buildFieldGroups() {
  QGroupBox* groups[] = {
      MakeGroup(this, "Frame3", QStringLiteral("VICTORY STATS"), QRect(328, 0, kGroupWidth, 161),
                kVictoryColour),
      MakeGroup(this, "Frame2", QStringLiteral("ENEMY STATS"), QRect(328, 160, kGroupWidth, 249),
                kStatsColour),
      MakeGroup(this, "Frame4", QStringLiteral("MAGIC DEFENSE"), QRect(480, 160, kGroupWidth, 249),
                kStatsColour),
  };
  for (const Row& row : kRows) {
    const int f = FieldByCaption(row.caption);
    fields_[std::size_t(f)] = addField(groups[row.group], f, row.top, row.group == 2 ? 9.75 : 12);
  }
}

void EnemyWindow::buildPreview() {
  preview_ = new QGroupBox(this);
  preview_->setObjectName(QStringLiteral("PreviewFrame"));
  preview_->setGeometry(492, -4, 129, 161);
  charName_ = new QLineEdit(preview_);
  charName_->setObjectName(QStringLiteral("CharName"));
  charName_->setGeometry(0, 7, 129, 25);
  charName_->setReadOnly(true);
  charName_->setAlignment(Qt::AlignCenter);
  QPalette palette = charName_->palette();
  PaintBackground(palette, QPalette::Base, kNameColour);
  charName_->setPalette(palette);
  zoomer_ = new QLabel(preview_);
  zoomer_->setObjectName(QStringLiteral("Zoomer"));
  zoomer_->setGeometry(0, 32, 129, 129);
  zoomer_->setScaledContents(true);
  zoomer_->setFrameShape(QFrame::Box);
  zoomer_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void EnemyWindow::hidePickers() {
  itemPicker_->hide();
  charmPicker_->hide();
}

void EnemyWindow::showAddresses(int entry) {
  const QString path = location_.imagePath();
  const qint64 stats = FileOffsetIn(path, std::uint32_t(tables_.statsOffset[std::size_t(entry)]));
  const std::int32_t rewards = tables_.rewardsOffset[std::size_t(entry)];
  const qint64 shownRewards = rewards == 0 ? 0 : FileOffsetIn(path, std::uint32_t(rewards));
  CurrentDialogs().Message(
      EditorTitle(),
      QStringLiteral("HP Address = %1\r\nEXP Address = %2").arg(OffsetText(stats), OffsetText(shownRewards)));
}

EnemyFieldTexts EnemyWindow::fieldTexts() const {
  EnemyFieldTexts texts;
  for (int f = 0; f < kEnemyFieldCount; ++f) texts[std::size_t(f)] = fields_[std::size_t(f)]->text();
  return texts;
}

bool EnemyWindow::commitShown() {
  return RunGuarded(EditorTitle(), [this] {
    const EnemyCommit commit = CommitCurrentEnemy(tables_, fieldTexts(), location_.imagePath());
    for (int f = 0; f < kEnemyFieldCount; ++f) {
      NumericField* field = fields_[std::size_t(f)];
      if (field->text() != commit.texts[std::size_t(f)]) field->setText(commit.texts[std::size_t(f)]);
    }
    return commit.status;
  });
}

void EnemyWindow::fillFields(int entry) {
  const EnemyFieldTexts texts = EnemyFieldTextsFor(tables_, entry);
  const bool rewards = tables_.hasRewards(entry);
  const bool stats = tables_.statsOffset[std::size_t(entry)] != 0;
  for (int f = 0; f < kEnemyFieldCount; ++f) {
    NumericField* field = fields_[std::size_t(f)];
    field->setText(texts[std::size_t(f)]);
    field->setEnabled(EnemyFields[std::size_t(f)].record == EnemyRecordKind::Stats ? stats : rewards);
  }
}

void EnemyWindow::SelectEnemy(int entry) {
  if (showAddresses_->isChecked()) showAddresses(entry);
  hidePickers();
  if (tables_.recordSelected && !commitShown()) return;
  tables_.recordSelected = true;
  tables_.currentEnemy = entry;
  zoomer_->setPixmap(pictures_[std::size_t(entry)]->pixmap());
  charName_->setText(QString::fromUtf8(EnemyRoster[std::size_t(entry)].name));
  if (!RunGuarded(EditorTitle(), [this] { return LoadAllEnemies(tables_, location_.imagePath()); })) return;
  fillFields(entry);
}

void EnemyWindow::hoverPicture(int entry) {
  setWindowTitle(EditorTitle() + QStringLiteral(" - ") +
                 QString::fromUtf8(EnemyRoster[std::size_t(entry)].name));
  for (EnemyPicture* picture : pictures_) {
    const bool wanted = picture->entry() == entry;
    if (picture->bordered() != wanted) picture->setBordered(wanted);
  }
}

void EnemyWindow::closeEvent(QCloseEvent* event) {
  // Saves the shown enemy without any address message.
  if (tables_.recordSelected) commitShown();
  event->accept();
}

}  // namespace varnel
