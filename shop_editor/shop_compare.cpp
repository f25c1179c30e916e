// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shop_compare.h"

#include "dialogs.h"
#include "guard_dialogs.h"
#include "image_change.h"
#include "original_choice.h"
#include "original_mark.h"
#include "original_summary.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

namespace varnel {

// Parented to `window`, so it is deleted with it; appends a separator, the compare and revert
// commands and a status entry to `fileMenu`, all disabled until follow is called.
ShopCompare::ShopCompare(QWidget* window, QMenu* fileMenu, Setup setup)
    : QObject(window), window_(window), setup_(std::move(setup)) {
  fileMenu->addSeparator()->setObjectName(QStringLiteral("mnusepcompare"));
  // Does nothing until follow has given a session.
  compare_ = fileMenu->addAction(QStringLiteral("Compare with the &Original..."), this, [this] {
    if (session_) ChooseOriginal(*session_, setup_.title);
  });
  compare_->setObjectName(QStringLiteral("compareOriginal"));
  compare_->setEnabled(false);
  revert_ = fileMenu->addAction(QStringLiteral("Re&vert Shop to Original"), this, &ShopCompare::revertShop);
  revert_->setObjectName(QStringLiteral("revertShopOriginal"));
  revert_->setEnabled(false);
  // A disabled entry used only as a line of text; refreshStatus fills it and shows it only when
  // the text is not empty.
  status_ = fileMenu->addAction(QString());
  status_->setObjectName(QStringLiteral("originalStatus"));
  status_->setEnabled(false);
  status_->setVisible(false);
}

// Routes all three session signals through refreshSoon, then queues one refresh so the marks match
// the new session at once.
void ShopCompare::follow(ImageSession* session) {
  session_ = session;
  compare_->setEnabled(true);
  connect(session, &ImageSession::historyChanged, this, &ShopCompare::refreshSoon);
  connect(session, &ImageSession::changedOutside, this, &ShopCompare::refreshSoon);
  connect(session, &ImageSession::originalChanged, this, &ShopCompare::refreshSoon);
  refreshSoon();
}

void ShopCompare::refreshSoon() {
  // A Save tells its history before the window takes the slots back.
  if (refreshQueued_) return;
  // Collapses several signals in one event-loop turn into a single refresh on the next turn; the
  // flag is cleared before refreshing, so a signal raised during refresh queues another.
  refreshQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    refreshQueued_ = false;
    refresh();
    refreshStatus();
  });
}

void ShopCompare::refresh() {
  const OriginalImage* original = session_ ? session_->original() : nullptr;
  const int shop = setup_.shownShop();
  const ShopSlots bytes = setup_.shownSlots();
  bool differs = false;
  for (std::size_t s = 0; s < setup_.numberBoxes.size(); ++s) {
    QString note;
    // `shop > 0` skips the case with no image, and slots past the loaded bytes get an empty note,
    // which clears any mark left from a shop with more slots.
    if (original && shop > 0 && s < bytes.size()) {
      // Shops are numbered from 1 and table rows from 0: shop 3 reads row 2.
      const std::uint16_t was = original->values(ShopSlotTable).row(shop - 1)[s];
      if (was != bytes[s]) note = QStringLiteral("Original: %1").arg(was);
    }
    // The name mark and the revert command depend on whether any slot differs, not on how many do.
    differs = differs || !note.isEmpty();
    SetOriginalMark(setup_.numberBoxes[s], note);
  }
  SetOriginalMark(setup_.shopName, differs ? QStringLiteral("Differs from the original") : QString());
  revert_->setEnabled(differs);
}

void ShopCompare::refreshStatus() {
  const OriginalImage* original = session_ ? session_->original() : nullptr;
  QString line;
  if (original) {
    // A failed summary leaves the line empty, which hides the status entry.
    const Result<QString> summary = OriginalSummary(session_->image(), *original);
    if (summary.ok()) line = *summary;
  }
  status_->setText(line);
  status_->setVisible(!line.isEmpty());
  // The same line becomes the window's accessible description, so a screen reader can find it too.
  window_->setAccessibleDescription(line);
}

void ShopCompare::revertShop() {
  // Settles unsaved choices first, so the table read below holds only what was saved or discarded;
  // Cancel stops here with nothing written.
  if (!session_ || !session_->original() || session_->lost() || !setup_.settle()) return;
  const int shop = setup_.shownShop();
  TableValues now;
  // Reads the row from the file rather than from shownSlots_, so the change records the bytes as
  // they are now.
  if (!RunGuarded(setup_.title, [&] { return TakeValue(LoadTable(ShopSlotTable, session_->image()), now); }))
    return;
  ImageChanges changes;
  // One row, from its current values to the original's, written as a single change.
  changes.addRow(ShopSlotTable, shop - 1, now.row(shop - 1),
                 session_->original()->values(ShopSlotTable).row(shop - 1));
  DialogGuardQuestions questions(setup_.title);
  if (!RunGuarded(setup_.title, [&] { return WriteChanges(session_->image(), changes, questions, shop); }))
    return;
  // Reloads and shows the shop, so the slots and the marks follow the bytes just written.
  setup_.show(shop);
}

}  // namespace varnel
