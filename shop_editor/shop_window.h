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
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollBar;

namespace varnel {

class AboutWindow;
class EditActions;
class ImageSession;
class ShopCompare;

class ShopWindow : public QMainWindow {
  Q_OBJECT
 public:
  explicit ShopWindow(QWidget* parent = nullptr);
  ~ShopWindow() override;

  // The image every load and save uses; empty until an Open succeeds.
  QString currentRomPath() const;
  // The shop the window shows, which is always the scroll bar's position.
  int shownShop() const { return shownShop_; }

  // The menu commands. Save gives false when nothing could be saved (a
  // slot without an item, a failed write).
  void open();
  // Open's work after the dialog, also for a drop and the command line.
  void openPath(const QString& chosen);
  bool save();
  void showAbout();

  // Whether an item choice of the shown shop differs from the image as it
  // was loaded or last saved.
  bool hasUnsavedChoices() const;

  EditActions* editActions() const { return edit_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildControls();
  void buildMenu();
  void nameControls();
  void populateLists();
  void buildEditMenu();
  void fillRecentMenu();
  // After an outside change: the slots the user has not changed show the
  // file's items; a changed one keeps the choice, asked about at Save.
  void refreshFromFile();
  // The title's "*": set while the shown shop has unsaved choices.
  void markUnsaved();

  // Before the shown shop's choices would be dropped: "Save the changes to
  // ...?" with Save, Discard and Cancel. True when the caller may go on.
  bool settleUnsavedChoices();
  // Play in Emulator's question: the same, and Discard shows the file's shop.
  bool settleBeforePlay();
  SlotInputs currentInputs() const;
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

  // The open image, none until an Open succeeds.
  std::unique_ptr<ImageSession> session_;
  int shownShop_ = 1;
  ShopSlots shownSlots_;  // the shown shop's bytes as loaded or last saved
  // A drag of the scroll bar asks at most once; Cancel holds the shop until
  // the slider is let go.
  bool dragAsked_ = false;
  bool dragHeld_ = false;
  QPointer<AboutWindow> about_;
  EditActions* edit_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  ShopCompare* compare_ = nullptr;
};

}  // namespace varnel
