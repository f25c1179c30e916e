// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemy_window.h"

#include "address_message.h"
#include "choice_picture.h"
#include "dialogs.h"
#include "enemy_gallery.h"
#include "enemy_portraits.h"
#include "etched_group.h"
#include "focus_ring.h"
#include "item_catalogue.h"
#include "item_picker.h"
#include "keyboard_scroll_bar.h"
#include "numeric_field.h"
#include "original_summary.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <tuple>

namespace varnel {
namespace {

// Base text for the window caption, the title of every address message and the help's program
// name; hoverPicture appends " - " and the hovered enemy's name to it.
const QString kTitle = QStringLiteral("Varnel");

// kGroups holds references to these colours, so they are defined above it and live as long as it
// does; the victory group has its own colour and the other two groups share the stats colour.
const QColor kVictoryColour(141, 182, 248);
const QColor kStatsColour(248, 237, 214);
// Painted as the Base role of the read-only preview name field in buildPreview.
const QColor kNameColour(204, 235, 253);

// Each field sits kFieldLeft pixels into its group, kFieldWidth by kFieldHeight; its caption fills
// the kFieldLeft - 2 pixels to its left.
constexpr int kFieldWidth = 57;
constexpr int kFieldHeight = 24;
constexpr int kFieldLeft = 90;
// Groups are 153 wide, so the one at x 328 ends at 481 and overlaps the one at 480 by a pixel, as
// the victory group (y 0, height 161) overlaps the stats group starting at y 160.
constexpr int kGroupWidth = 153;
// Rows are as far apart as a field is high, so fields stack without gaps: row 3 of a group whose
// first row is at 16 has its top at 16 + 24 * 3 = 88.
constexpr int kRowStep = 24;

// The three field groups, in EnemyFieldGroup order.
struct GroupLook {
  // Object name given to the group box.
  const char* name;
  const char* caption;
  // Position and size in window coordinates.
  QRect geometry;
  // Refers to one of the colour constants above rather than holding a copy.
  const QColor& background;
  // Top of row 0 inside the group; addField adds kRowStep for each further row, so the magic
  // defense rows start one row lower than the others.
  int firstRowTop;
  // Point size of the QLabel captions in this group; item-picker buttons ignore it and use
  // SansFont(12).
  qreal captionPoints;
};
// Indexed by FieldSpec::group in addField and buildFieldGroups, so every field's group must be 0,
// 1 or 2.
const GroupLook kGroups[] = {
    {"Frame3", "VICTORY STATS", QRect(328, 0, kGroupWidth, 161), kVictoryColour, 16, 12},
    {"Frame2", "ENEMY STATS", QRect(328, 160, kGroupWidth, 249), kStatsColour, 16, 12},
    {"Frame4", "MAGIC DEFENSE", QRect(480, 160, kGroupWidth, 249), kStatsColour, 32, 9.75},
};

// Builds one group from its look; the Window and Button roles both get the background, and since
// children inherit the palette, the flat, auto-filled picker buttons fill with the group's colour
// too.
QGroupBox* MakeGroup(QWidget* parent, const GroupLook& look) {
  auto* group = new EtchedGroup(QLatin1String(look.caption), parent);
  group->setObjectName(QLatin1String(look.name));
  group->setGeometry(look.geometry);
  // Without this the Window colour set below is never filled in.
  group->setAutoFillBackground(true);
  QPalette palette = group->palette();
  PaintBackground(palette, QPalette::Window, look.background);
  PaintBackground(palette, QPalette::Button, look.background);
  group->setPalette(palette);
  return group;
}

// Field indices by group, then row: the order the controls are made in.
std::vector<int> LayoutOrder(const RecordEditor& records) {
  std::vector<int> order(std::size_t(records.fieldCount()));
  std::iota(order.begin(), order.end(), 0);
  // The sort is stable, so fields that share a group and a row keep their order in the field
  // table; any field in group 1 comes after every field of group 0, whatever its row.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const FieldSpec& x = records.field(a);
    const FieldSpec& y = records.field(b);
    return std::tie(x.group, x.row) < std::tie(y.group, y.row);
  });
  return order;
}

}  // namespace

EnemyWindow::EnemyWindow(RomLocation location, QWidget* parent)
    : RecordWindow(std::move(location), MakeEnemyTables(), kTitle, EnemyTable.imageEnd, FixedWindowFlags(),
                   parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowIcon(VarnelIcon());
  setFixedSize(632, 425);
  ShowKeyboardFocus();

  // These must run before selectEnemy(3) below, which draws into previewPicture_, reads pictures_
  // and gallery_.
  buildGallery();
  buildFieldGroups();
  buildPreview();

  // Also made before the start-up selection, which reads its checked state.
  showAddresses_ = new QCheckBox(QStringLiteral("Pop-up Addresses"), this);
  showAddresses_->setObjectName(QStringLiteral("ShowAddresses1"));
  showAddresses_->setGeometry(328, 410, 305, 15);
  WindowKeyFilter::LetChooseKeysThrough(showAddresses_);

  auto* keys = new WindowKeyFilter(this);
  // Each character the window's key filter reports hides the item pickers.
  connect(keys, &WindowKeyFilter::characterTyped, this, &EnemyWindow::hidePickers);
  wireImageServices();
  wireCompare(
      QStringLiteral("Revert Enemy to Original"), [this](int e) -> QWidget* { return pictures_.value(e); },
      OriginalSummary);
  help_ = new WindowHelp(this, {.program = kTitle,
                                .imagePath = [this] { return this->location().imagePath(); },
                                .tell = [](const QString& title,
                                           const QString& text) { CurrentDialogs().Message(title, text); }});
  AddCloseWindowKey(this);
  AddQuitKey(this);

  // Start-up, in this order.
  selectEnemy(3);
  // Raising the maximum from 0 leaves the value at 0, so valueChanged does not fire and
  // showPage(0) is called directly below.
  pageScroll_->setMaximum(kEraPageCount - 1);
  // The frame is made 161 high in buildPreview and cut to 153 here, after the first selection has
  // drawn the preview; the width is kept.
  preview_->resize(preview_->width(), 153);
  for (QGroupBox* page : pages_) page->move(0, 0);
  // Hides the other pages and fills the gallery with page 0's pictures, making the selected
  // enemy's picture current when it is on that page.
  showPage(0);
  // Runs last, once every widget in the chain exists.
  orderTabStops();
  // screen() can be null; otherwise the window is centred on the free area: a 1920 by 1040 area at
  // the origin has centre (959, 519), less the rect's centre (315, 212), moving the window to
  // (644, 307).
  if (const QScreen* display = screen()) move(display->availableGeometry().center() - rect().center());
}

void EnemyWindow::buildGallery() {
  // One page per era, all with the same geometry, stacked; showPage decides which one shows.
  for (int p = 0; p < kEraPageCount; ++p) {
    auto* page = new EtchedGroup(QString::fromUtf8(EraPageCaption(p)), this);
    page->setObjectName(QStringLiteral("Frame1(%1)").arg(p));
    page->setGeometry(0, 0, 329, 409);
    page->setAutoFillBackground(true);
    pages_.append(page);
  }
  gallery_ = new ChoiceGroup(this);
  for (int i = 0; i < kEnemyCount; ++i) {
    // Each picture is parented to its era's page, and pictures_ is filled in entry order, so
    // pictures_[i] is entry i's picture.
    auto* picture = new EnemyPicture(i, pages_[RosterEntry(i).page]);
    connect(picture, &EnemyPicture::clicked, this, &EnemyWindow::selectEnemy);
    connect(picture, &EnemyPicture::hovered, this, &EnemyWindow::hoverPicture);
    pictures_.append(picture);
  }
  pageScroll_ = new QScrollBar(Qt::Horizontal, this);
  pageScroll_->setObjectName(QStringLiteral("MenuScroll"));
  pageScroll_->setGeometry(0, 408, 329, 17);
  // The range stays 0 to 0 until the constructor raises the maximum after the first selection.
  pageScroll_->setRange(0, 0);
  pageScroll_->setSingleStep(1);
  pageScroll_->setPageStep(1);
  pageScroll_->setAccessibleName(QStringLiteral("Era page"));
  TakeKeyboard(pageScroll_);
  connect(pageScroll_, &QScrollBar::valueChanged, this, &EnemyWindow::showPage);
}

void EnemyWindow::showPage(int page) {
  // Read before the pages change, since hiding the old page takes the focus from its picture.
  const bool galleryHadFocus = gallery_->current() && gallery_->current()->hasFocus();
  // The pages behind are hidden, not only covered: nothing of them is
  // polished, painted or offered to the keyboard or a screen reader.
  for (int p = 0; p < kEraPageCount; ++p) pages_[p]->setVisible(p == page);
  pages_[page]->raise();
  // A screen reader hears the era's caption along with the bar's value.
  pageScroll_->setAccessibleDescription(QString::fromUtf8(EraPageCaption(page)));
  // -1 matches no picture, so a window with no selection gets no current member.
  const int selected = records().hasSelection() ? records().currentEntry() : -1;
  QList<ChoicePicture*> members;
  ChoicePicture* current = nullptr;
  for (EnemyPicture* picture : pictures_) {
    if (RosterEntry(picture->entry()).page != page) continue;
    // Portraits are asked for only as their page comes in front.
    picture->ensurePortrait();
    members.append(picture);
    if (picture->entry() == selected) current = picture;
  }
  gallery_->setMembers(members, current);
  // The keyboard stays in the gallery when a page turns under it, as Page Up and Page Down in
  // keyPressEvent rely on.
  if (galleryHadFocus) gallery_->current()->setFocus(Qt::OtherFocusReason);
}

void EnemyWindow::orderTabStops() {
  // The gallery's one stop comes first by creation; then the era bar, the
  // groups row by row, the switch and the name shown.
  QWidget* previous = pageScroll_;
  // fieldOrder_ holds, for each field by group and row, its picker button (if any) and then the
  // field itself.
  for (QWidget* next : fieldOrder_) {
    QWidget::setTabOrder(previous, next);
    previous = next;
  }
  QWidget::setTabOrder(previous, showAddresses_);
  QWidget::setTabOrder(showAddresses_, previewName_);
}

void EnemyWindow::addField(int f, QGroupBox* group) {
  const FieldSpec& fieldSpec = records().field(f);
  const GroupLook& look = kGroups[fieldSpec.group];
  // A field in row 2 of a group whose first row is at 16 gets top 16 + 24 * 2 = 64.
  const int top = look.firstRowTop + kRowStep * fieldSpec.row;
  NumericField* edit = fields().create(f, group);
  edit->setGeometry(kFieldLeft, top, kFieldWidth, kFieldHeight);
  edit->setFont(FixedFont(12));
  // Item fields get a flat button instead of a caption; it opens an item picker that writes into
  // the field.
  if (fieldSpec.role == FieldRole::ItemPicker) {
    auto* button = new QPushButton(QLatin1String(fieldSpec.caption), group);
    button->setObjectName(QStringLiteral("Command1(%1)").arg(fieldSpec.index));
    button->setGeometry(2, top, 78, 25);
    button->setFlat(true);
    button->setAutoFillBackground(true);
    button->setFont(SansFont(12));
    button->setToolTip(fieldSpec.offsetTip());
    WindowKeyFilter::LetChooseKeysThrough(button);
    // The picker is a child of the window, not the group, so its geometry converts the
    // group-relative top into window coordinates: a group at y 160 with top 64 puts it at y 224.
    auto* picker = new ItemPicker(edit, ItemCatalogue, this);
    picker->setObjectName(QStringLiteral("ItemChanger(%1)").arg(fieldSpec.index));
    picker->setGeometry(288, group->y() + top, 185, 21);
    // Hidden until its button opens it.
    picker->hide();
    // Both names derive from the field's accessible name, so they are read only after create has
    // made the field.
    button->setAccessibleName(QStringLiteral("Open the %1 list").arg(edit->accessibleName()));
    picker->setAccessibleName(QStringLiteral("%1 list").arg(edit->accessibleName()));
    addPicker(picker);
    connect(button, &QPushButton::clicked, picker, &ItemPicker::open);
    fieldOrder_ << button;
  } else {
    auto* caption = new QLabel(QLatin1String(fieldSpec.caption), group);
    caption->setGeometry(0, top, kFieldLeft - 2, kFieldHeight);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setFont(FixedFont(look.captionPoints));
    caption->setToolTip(fieldSpec.offsetTip());
    // The buddy lets the caption's shortcut put the focus on the field.
    caption->setBuddy(edit);
  }
  // Every field goes in after its button, if it has one, so the button comes first in the tab
  // order.
  fieldOrder_ << edit;
}

void EnemyWindow::buildFieldGroups() {
  QList<QGroupBox*> groups;
  // Made in kGroups order, so groups[g] is the box for kGroups[g].
  for (const GroupLook& look : kGroups) groups.append(MakeGroup(this, look));
  // Fields are made in LayoutOrder, so fieldOrder_ comes out by group and then row.
  for (const int f : LayoutOrder(records())) addField(f, groups[records().field(f).group]);
}

void EnemyWindow::buildPreview() {
  preview_ = new EtchedGroup(this);
  preview_->setObjectName(QStringLiteral("PreviewFrame"));
  // The frame starts 4 pixels above the window's top edge.
  preview_->setGeometry(492, -4, 129, 161);
  previewName_ = new QLineEdit(preview_);
  previewName_->setObjectName(QStringLiteral("CharName"));
  previewName_->setGeometry(0, 7, 129, 25);
  previewName_->setReadOnly(true);
  previewName_->setAlignment(Qt::AlignCenter);
  previewName_->setAccessibleName(QStringLiteral("Enemy shown"));
  QPalette palette = previewName_->palette();
  PaintBackground(palette, QPalette::Base, kNameColour);
  previewName_->setPalette(palette);
  previewPicture_ = new QLabel(preview_);
  previewPicture_->setObjectName(QStringLiteral("Zoomer"));
  previewPicture_->setGeometry(0, 32, 129, 129);
  previewPicture_->setScaledContents(true);
  previewPicture_->setFrameShape(QFrame::Box);
  // Mouse events pass through the picture to whatever is beneath it.
  previewPicture_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void EnemyWindow::showAddresses(int entry) {
  const ImageFile image = location().file();
  // An entry with no record of that kind shows 0; otherwise the ROM offset is turned into an
  // offset in this image's file, so images with and without a header give different numbers for
  // the same entry.
  const auto shown = [&](int record) {
    const std::optional<RomOffset> start = EnemyTable.records[std::size_t(record)](entry);
    return OffsetText(start ? image.fileOffset(*start) : 0);
  };
  CurrentDialogs().Message(
      kTitle,
      QStringLiteral("HP Address = %1\r\nEXP Address = %2").arg(shown(kStatsRecord), shown(kRewardsRecord)));
}

void EnemyWindow::selectQuietly(int entry) {
  // -1 stands for the entry already shown.
  if (entry < 0) entry = records().currentEntry();
  // The page is turned first, which shows that page when the value changes, so the picture is in
  // the gallery when selectEnemy makes it current.
  pageScroll_->setValue(RosterEntry(entry).page);
  // Suppresses the address message only for this one call.
  quietSelection_ = true;
  selectEnemy(entry);
  quietSelection_ = false;
}

void EnemyWindow::selectEnemy(int entry) {
  // The message comes before the commit, so it is shown even when the commit then fails.
  if (showAddresses_->isChecked() && !quietSelection_) showAddresses(entry);
  hidePickers();
  // A failed commit leaves the preview, the gallery and the fields on the entry shown before.
  if (!commitShown()) return;
  const QString name = QString::fromUtf8(RosterEntry(entry).name);
  // Drawn at the size of the frame's inside, so the label shows it unscaled.
  const int side = int(std::ceil(previewPicture_->contentsRect().width() * devicePixelRatioF()));
  QPixmap preview = pictures_[entry]->previewPortrait(side);
  // With the ratio set, the pixmap's logical size matches the label's inside, so scaledContents
  // has nothing to stretch.
  preview.setDevicePixelRatio(devicePixelRatioF());
  previewPicture_->setPixmap(preview);
  previewPicture_->setAccessibleName(name);
  previewName_->setText(name);
  // Only a picture on the page in front can become the gallery's current member.
  if (gallery_->members().contains(pictures_[entry])) gallery_->setCurrent(pictures_[entry]);
  showEntry(entry);
}

void EnemyWindow::hoverPicture(int entry) {
  // The title is rebuilt from kTitle each time, so names never pile up.
  setCaption(kTitle + QStringLiteral(" - ") + QString::fromUtf8(RosterEntry(entry).name));
  for (EnemyPicture* picture : pictures_) {
    const bool wanted = picture->entry() == entry;
    // Only pictures whose border state differs are touched.
    if (picture->bordered() != wanted) picture->setBordered(wanted);
  }
}

void EnemyWindow::keyPressEvent(QKeyEvent* event) {
  // Page Up and Page Down turn the era pages from inside the gallery too.
  const int key = event->key();
  if ((key == Qt::Key_PageUp || key == Qt::Key_PageDown) && gallery_->current() &&
      gallery_->current()->hasFocus()) {
    // The scroll bar keeps the value within its range, so Page Down on the last page or Page Up on
    // the first changes nothing.
    pageScroll_->setValue(pageScroll_->value() + (key == Qt::Key_PageDown ? 1 : -1));
    return;
  }
  // Keys not handled here take the usual QWidget path.
  QWidget::keyPressEvent(event);
}

void EnemyWindow::closeEvent(QCloseEvent* event) {
  // Saves the shown enemy without any address message.
  commitShown();
  // The close is accepted whatever commitShown returns.
  event->accept();
}

}  // namespace varnel
