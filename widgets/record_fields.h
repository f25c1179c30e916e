// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A record window's numeric fields bound to its record editor: one field per
// FieldSpec, and the two halves of every selection (commit what is shown,
// then reload and show the chosen entry), for both editors alike.

#include "record_editor.h"

#include <QString>
#include <QStringList>

#include <vector>

class QObject;
class QWidget;

namespace varnel {

class NumericField;

class RecordFields {
 public:
  // `title` heads every question and failure report of the window's steps.
  RecordFields(RecordEditor records, QString title);

  RecordEditor& records() { return records_; }
  const RecordEditor& records() const { return records_; }

  // Makes field `f`'s control under `parent`, named after its FieldSpec.
  NumericField* create(int f, QWidget* parent);
  NumericField* control(int f) const { return controls_[std::size_t(f)]; }
  // The field whose control is `object`, or -1.
  int fieldOf(const QObject* object) const;

  QStringList typedTexts() const;
  // Sets each control whose text differs from its new one.
  void showTexts(const QStringList& texts);

  // Commits the shown record, if any, with Retry/Quit on failure, and shows
  // the clamped texts. False when the user quit. Once the image is lost
  // (setImageLost), nothing is written and it gives true.
  bool commitShown(OpenImage& image);
  // Makes `entry` current, reloads every record and shows the entry, each
  // field enabled when the entry has its record. False when the user quit.
  // Once the image is lost, the values last read are shown.
  bool showEntry(int entry, OpenImage& image);
  // After an outside change: every field the user has not typed in shows
  // the file's value; a typed value stays, to be asked about at its
  // commit. A failed read changes nothing (the next commit reports it).
  void refreshFromFile(OpenImage& image);
  void setImageLost(bool lost) { imageLost_ = lost; }

 private:
  RecordEditor records_;
  QString title_;
  std::vector<NumericField*> controls_;
  bool imageLost_ = false;
};

}  // namespace varnel
