// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Quillop beside the original of its image: the number box of each slot
// whose item differs from the original's is marked ("Original: 12"), and
// the shop's name when any does; File has the chooser, "Revert Shop to
// Original" (one step of the history) and a line saying how much differs.

#include "image_session.h"
#include "shop_load_save.h"

#include <QObject>

#include <array>
#include <functional>

class QAction;
class QLineEdit;
class QMenu;
class QWidget;

namespace varnel {

class ShopCompare : public QObject {
  Q_OBJECT
 public:
  struct Setup {
    QString title;
    std::function<bool()> settle;           // unsaved choices: Save, Discard or Cancel
    std::function<void(int shop)> show;     // loads `shop` and shows it
    std::function<int()> shownShop;         // 0 while no image is open
    std::function<ShopSlots()> shownSlots;  // as loaded or last saved
    std::array<QLineEdit*, kShopSlotLimit> numberBoxes;
    QWidget* shopName;
  };
  // Adds its entries to `fileMenu`.
  ShopCompare(QWidget* window, QMenu* fileMenu, Setup setup);

  void follow(ImageSession* session);
  // The marks of the shop shown: after it is shown, saved, undone.
  void refresh();
  void revertShop();

 private:
  void refreshSoon();
  void refreshStatus();

  QWidget* window_;
  Setup setup_;
  ImageSession* session_ = nullptr;
  QAction* compare_;
  QAction* revert_;
  QAction* status_;
  bool refreshQueued_ = false;
};

}  // namespace varnel
