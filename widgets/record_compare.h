// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A record window beside the original of its image: the fields of the
// shown entry and the pictures of every entry that differ are marked, a
// field or a whole entry is put back through the change path (one step of
// the history each), and the window's menu has the chooser and a line
// saying how much differs.

#include "image_session.h"
#include "record_fields.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace varnel {

class RecordCompare : public QObject {
  Q_OBJECT
 public:
  struct Setup {
    QString title;                               // heads every box
    QString entryRevert;                         // "Revert Enemy to Original"
    std::function<QWidget*(int entry)> picture;  // the entry's picture or portrait
    std::function<bool()> settle;                // commits what is typed; false: the user quit
    std::function<void(int entry)> show;         // shows `entry` again, read from the file
    // The line on how much differs, read from the open image.
    std::function<Result<QString>(OpenImage& image, const OriginalImage& original)> summary;
  };

  // Adds "Compare with the Original…" and the line to `window`'s actions
  // (its context menu), and the menus of the fields and pictures.
  RecordCompare(QWidget* window, RecordFields& fields, Setup setup);

  // The session of the image now open (again after Ctrl+O).
  void follow(ImageSession* session);
  // Marks as the values now held say: after a selection, a write, an undo.
  void refresh();

  // The menu entries, for menus of their own.
  QAction* compareAction() const { return compare_; }
  QAction* statusAction() const { return status_; }

  // Puts back field `f` of the shown entry, or every field of `entry`.
  void revertField(int f);
  void revertEntry(int entry);

 private:
  struct Place {
    int table;
    int field;
  };
  Place placeOf(int f) const;
  int rowOf(int table, int entry) const { return table == 0 ? entry : 0; }
  // Writes row `row` of table `table` as `wanted`, one step, then shows `entry`.
  void writeRow(int table, int row, const std::vector<std::uint16_t>& wanted, int entry);
  void refreshSoon();
  void refreshStatus();
  bool eventFilter(QObject* watched, QEvent* event) override;

  QWidget* window_;
  RecordFields& fields_;
  Setup setup_;
  ImageSession* session_ = nullptr;
  QAction* compare_;
  QAction* status_;
  bool refreshQueued_ = false;
};

}  // namespace varnel
