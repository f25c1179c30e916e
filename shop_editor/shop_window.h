// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shop editor's main window (Form1). It moves slot values between its
// controls and the shop load/save routines; the file work is theirs.

#include "shop_load_save.h"
#include "shop_table.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace varnel {

class AboutWindow;

class ShopWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit ShopWindow(QWidget* parent = nullptr);
  ~ShopWindow() override;

  // The image every load and save uses; empty until an Open succeeds.
  const QString& currentRomPath() const { return currentRomPath_; }
  // The shop the window shows, which is always the scroll bar's position.
  int shownShop() const { return shownShop_; }

  // The menu commands.
  void open();
  // Open's work after the dialog, also for a drop and the command line.
  void openPath(const QString& chosen);
  void save();
  void showAbout();

 private:
  void buildControls();
  void buildMenu();
  void populateLists();

  void scrollDispatch(int position);
  // Loads `shop` and shows it; false (and nothing changed) when the load failed.
  bool loadAndShow(int shop);
  void showShop(int shop, const ShopSlots& slotBytes);
  void rewriteNumberBoxes();
  void listSelected(int list);
  void listTyped(int list);
  void moveScrollBar(int position);

  QScrollBar* shopScroll_ = nullptr;
  QLabel* locationLabel_ = nullptr;
  std::array<QComboBox*, kShopSlotLimit> itemLists_{};
  std::array<QLineEdit*, kShopSlotLimit> numberBoxes_{};
  // A loaded byte of 232 or more has no list entry: it is kept here, shown
  // in the number box and saved back until the user picks another item.
  std::array<std::optional<std::uint8_t>, kShopSlotLimit> heldByte_{};

  QString currentRomPath_;
  int shownShop_ = 1;
  QPointer<AboutWindow> about_;
};

}  // namespace varnel
