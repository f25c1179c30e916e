// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Varnel's main window: the era gallery, the preview and the record fields.
// It lays out controls from the enemy field table and hands their texts to
// the record layer; it knows no field by name or offset.

#include "enemy_records.h"
#include "record_window.h"

#include <QList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace varnel {

class ChoiceGroup;
class EnemyPicture;
class WindowHelp;

class EnemyWindow : public RecordWindow {
  Q_OBJECT
 public:
  // Runs the start-up selection (entry 3) at once, loading from `location`.
  explicit EnemyWindow(RomLocation location, QWidget* parent = nullptr);

  // The selection of one entry: address message, pickers hidden, commit of
  // the shown entry, load of every entry, fields filled and enabled.
  void selectEnemy(int entry);

  const EnemyTables& tables() const { return records(); }

  // The era page in front: its pictures drawn, and the gallery's keyboard
  // stop on the selected enemy when it is on that page.
  void showPage(int page);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void buildGallery();
  void buildFieldGroups();
  void buildPreview();
  void orderTabStops();
  void addField(int f, QGroupBox* group);
  void showAddresses(int entry);
  void hoverPicture(int entry);
  // After an undo or redo: the enemy whose values changed back, on its
  // page, without an address message (-1: the one shown).
  void selectQuietly(int entry) override;

  QList<EnemyPicture*> pictures_;   // by entry
  QList<QGroupBox*> pages_;         // by era page
  ChoiceGroup* gallery_ = nullptr;  // the front page's pictures
  QList<QWidget*> fieldOrder_;      // captions' buttons and fields, by group and row
  QScrollBar* pageScroll_ = nullptr;
  QCheckBox* showAddresses_ = nullptr;
  QGroupBox* preview_ = nullptr;
  QLineEdit* previewName_ = nullptr;
  QLabel* previewPicture_ = nullptr;
  bool quietSelection_ = false;  // no address message
  WindowHelp* help_ = nullptr;
};

}  // namespace varnel
