// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What Varnel's and Varnel_Char's windows share around their records: the
// open image (its session: history, watch), the title, the numeric fields
// bound to the record editor, the item pickers, undo and redo, Ctrl+O for
// another image and the two halves of every selection. Each window lays
// out its own controls and says how it selects a record.

#include "edit_actions.h"
#include "image_session.h"
#include "record_compare.h"
#include "record_fields.h"
#include "rom_location.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

namespace varnel {

class ItemPicker;

class RecordWindow : public QWidget {
  Q_OBJECT
 public:
  const RecordEditor& records() const { return fields_.records(); }
  const RomLocation& location() const { return location_; }
  ImageSession& session() { return *session_; }
  EditActions* editActions() const { return edit_; }
  // Null until the window compares with the original (wireCompare).
  RecordCompare* compare() const { return compare_; }

  // Ctrl+O: commits the shown record as closing does, then the chooser from
  // the open image's folder; the image chosen replaces the open one and its
  // record is shown again (Cancel keeps it).
  void openAnother();

 protected:
  // `location` is the image the chooser gave; `title` heads every box of
  // the window; `caption` is the title bar's until the window sets another.
  RecordWindow(RomLocation location, RecordEditor records, QString title, RomOffset romEnd,
               Qt::WindowFlags flags, QWidget* parent);

  RecordFields& fields() { return fields_; }
  const QString& boxTitle() const { return title_; }
  // The title bar: `caption`, then the open image.
  void setCaption(const QString& caption);

  // Once the controls are made: undo and redo (which take the keys of the
  // text fields made by then), the watch on the image, Ctrl+O, and Play in
  // Emulator (F5) with its setting.
  void wireImageServices();
  // Once the pictures are made: the marks and reverts against the
  // original (`entryRevert`: "Revert Enemy to Original").
  void wireCompare(const QString& entryRevert, std::function<QWidget*(int entry)> picture,
                   decltype(RecordCompare::Setup::summary) summary);
  void addPicker(ItemPicker* picker) { pickers_.push_back(picker); }
  void hidePickers();

  // The two halves of a selection: commit what is shown (false when the
  // user quit), then reload every record and show `entry`.
  bool commitShown() { return fields_.commitShown(session_->image()); }
  void showEntry(int entry) {
    fields_.showEntry(entry, session_->image());
    if (compare_) compare_->refresh();
  }

  // The window's selection of `entry`, without its address message: after
  // an undo or redo, and for the image opened by Ctrl+O.
  virtual void selectQuietly(int entry) = 0;

 private:
  void useImage(const ImageFile& file);

  RomLocation location_;
  RecordFields fields_;
  QString title_;
  QString caption_;
  RomOffset romEnd_;
  std::unique_ptr<ImageSession> session_;
  EditActions* edit_ = nullptr;
  RecordCompare* compare_ = nullptr;
  std::vector<ItemPicker*> pickers_;
};

}  // namespace varnel
