// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Form1: the character editor's window. It lays out controls from the
// character and money field tables and hands their texts to the record
// layer; the item pane edits item strengths.

#include "character_records.h"
#include "record_window.h"

#include <QList>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;

namespace varnel {

class ChoiceGroup;
class PictureToggle;
class PortraitView;
class WindowHelp;

// Outer widths of the window in twips: the client area plus a 105-twip border.
inline constexpr int kNarrowWindowTwips = 5550;
inline constexpr int kWideWindowTwips = 8535;
inline constexpr int kWindowBorderTwips = 105;

class CharacterWindow : public RecordWindow {
  Q_OBJECT
 public:
  // Selects Chrono (which loads every character) before returning, so the
  // caption and the fields are right before the window is first shown.
  explicit CharacterWindow(RomLocation location, QWidget* parent = nullptr);

  const CharacterTables& tables() const { return records(); }

  // The selection step: optional address message, border and preview,
  // caption, pickers hidden, commit of the shown character, reload, fill.
  void selectCharacter(int character);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildPortraits();
  void buildFields();
  void addField(int f);
  void buildItemPane();
  void orderTabStops();
  void setWide(bool wide);
  // After an undo or redo: the character whose values changed back, shown
  // without an address message (-1: the one shown).
  void selectQuietly(int character) override;
  void editItemStrength(int row);

  QGroupBox* portraitFrame_ = nullptr;
  QList<PortraitView*> portraits_;  // by character
  ChoiceGroup* portraitGroup_ = nullptr;
  QLabel* preview_ = nullptr;
  QList<QWidget*> fieldOrder_;  // buttons and fields, as the table lists them
  QCheckBox* showAddresses_ = nullptr;
  PictureToggle* paneToggle_ = nullptr;
  QGroupBox* itemPane_ = nullptr;
  QListWidget* itemList_ = nullptr;
  bool quietSelection_ = false;  // no address message
  WindowHelp* help_ = nullptr;
};

}  // namespace varnel
