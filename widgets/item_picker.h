// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A choose-only drop-down of an item list bound to one field.

#include <QComboBox>

#include <span>

namespace varnel {

class NumericField;

// Hidden at start; open() shows it over its row; choosing an entry writes
// the entry's id into the field (an ordinary change, not saved) and hides
// the picker. Opening never preselects from the field: the picker shows the
// entry chosen last time, or nothing before its first use.
class ItemPicker : public QComboBox {
  Q_OBJECT
 public:
  // `entries` in id order (entry i names item i): the game's item catalogue.
  ItemPicker(NumericField* field, std::span<const char* const> entries, QWidget* parent = nullptr);

  // Raise to the front and show; with dropListOnOpen() the list drops at
  // once, since the user clicked the button to choose.
  void open();

  // What the user's choice of the entry at `index` does (tests use it too).
  void choose(int index);

  bool dropListOnOpen() const { return dropListOnOpen_; }
  void setDropListOnOpen(bool drop) { dropListOnOpen_ = drop; }

  NumericField* field() const { return field_; }

 signals:
  void chosen(int itemId);

 protected:
  void showPopup() override;
  void hideEvent(QHideEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  NumericField* field_;
  bool dropListOnOpen_ = true;
  // The dropped list is made on its first showing, not with the window:
  // most pickers of a window are never opened.
  bool listMade_ = false;
};

}  // namespace varnel
