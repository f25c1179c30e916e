// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form1: the character editor's window. It only moves values between its
// controls and the character tables; the tables load and save themselves.

#include "character_records.h"
#include "rom_location.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace varnel {

class ItemPicker;
class NumericField;
class PictureToggle;
class PortraitView;

// Outer widths of the window in twips: the client area plus a 105-twip border.
inline constexpr int kNarrowWindowTwips = 5550;
inline constexpr int kWideWindowTwips = 8535;
inline constexpr int kWindowBorderTwips = 105;

class CharacterWindow : public QWidget {
  Q_OBJECT
 public:
  // Selects Chrono (which loads every character) before returning, so the
  // caption and the fields are right before the window is first shown.
  CharacterWindow(CharacterTables tables, RomLocation location, QWidget* parent = nullptr);

  const CharacterTables& tables() const { return tables_; }

  // The selection step: optional address message, border and preview,
  // caption, pickers hidden, commit of the shown character, reload, fill.
  void select(int character);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildPortraits();
  void buildFields();
  void buildItemPane();
  void hidePickers();
  void showTexts(const CharacterFieldTexts& texts);
  CharacterFieldTexts fieldTexts() const;
  void setWide(bool wide);

  CharacterTables tables_;
  RomLocation location_;

  QGroupBox* frame1_ = nullptr;
  std::array<PortraitView*, kCharacterCount> portraits_{};
  QLabel* preview_ = nullptr;
  std::array<NumericField*, kCharacterFieldCount> fields_{};
  std::array<ItemPicker*, 4> pickers_{};
  QCheckBox* showAddresses_ = nullptr;
  PictureToggle* strip_ = nullptr;
  QGroupBox* frame2_ = nullptr;
  QListWidget* itemList_ = nullptr;
};

}  // namespace varnel
