// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form1: the shop editor's main window. It moves slot values between its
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

class Form2;

class Form1 : public QMainWindow {
  Q_OBJECT
 public:
  explicit Form1(QWidget* parent = nullptr);
  ~Form1() override;

  // The image every load and save uses; empty until an Open succeeds.
  const QString& CurrentRomPath() const { return currentRomPath_; }
  // The shop the window shows, which is always the scroll bar's position.
  int shownShop() const { return shownShop_; }

  // The menu commands.
  void Open();
  // Open's work after the dialog, also for a drop and the command line.
  void OpenPath(const QString& chosen);
  void Save();
  void ShowAbout();

 private:
  void buildControls();
  void buildMenu();
  void populatelists();

  void scrollDispatch(int position);
  // Loads `shop` and shows it; false (and nothing changed) when the load failed.
  bool loadAndShow(int shop);
  void showShop(int shop, const ShopSlots& slotBytes);
  void rewriteNumberBoxes();
  void listSelected(int list);
  void listTyped(int list);
  void moveScrollBar(int position);

  QScrollBar* hscroll1_ = nullptr;
  QLabel* label2_ = nullptr;
  std::array<QComboBox*, kShopSlotLimit> combo1_{};
  std::array<QLineEdit*, kShopSlotLimit> text_{};
  // A loaded byte of 232 or more has no list entry: it is kept here, shown
  // in the number box and saved back until the user picks another item.
  std::array<std::optional<std::uint8_t>, kShopSlotLimit> heldByte_{};

  QString currentRomPath_;
  int shownShop_ = 1;
  QPointer<Form2> about_;
};

}  // namespace varnel
