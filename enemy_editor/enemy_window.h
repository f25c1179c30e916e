// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Varnel's main window: the era gallery, the preview and the record fields.

#include "enemy_records.h"
#include "rom_location.h"

#include <QWidget>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace varnel {

class EnemyPicture;
class ItemPicker;
class NumericField;

class EnemyWindow : public QWidget {
  Q_OBJECT
 public:
  // Runs the start-up selection (entry 3) at once, loading from `location`.
  EnemyWindow(EnemyTables& tables, RomLocation location, QWidget* parent = nullptr);

  // The selection of one entry: address message, pickers hidden, commit of
  // the shown entry, load of every entry, fields filled and enabled.
  void SelectEnemy(int entry);

  const EnemyTables& tables() const { return tables_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void buildGallery();
  void buildFieldGroups();
  void buildPreview();
  NumericField* addField(QGroupBox* group, int field, int rowTop, qreal captionPoints);
  void hidePickers();
  void showAddresses(int entry);
  bool commitShown();
  void fillFields(int entry);
  void hoverPicture(int entry);
  EnemyFieldTexts fieldTexts() const;

  EnemyTables& tables_;
  RomLocation location_;
  std::array<NumericField*, kEnemyFieldCount> fields_{};
  std::array<EnemyPicture*, kEnemyCount> pictures_{};
  std::array<QGroupBox*, kEraPageCount> pages_{};
  ItemPicker* itemPicker_ = nullptr;
  ItemPicker* charmPicker_ = nullptr;
  QScrollBar* menuScroll_ = nullptr;
  QCheckBox* showAddresses_ = nullptr;
  QGroupBox* preview_ = nullptr;
  QLineEdit* charName_ = nullptr;
  QLabel* zoomer_ = nullptr;
};

}  // namespace varnel
