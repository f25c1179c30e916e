// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The records one editor window shows and commits together: the chosen entry
// of its main table and, beside it, the single entry of each further table
// (the character editor's money). Loading, clamping, committing through the
// change path exist here once, for both editors.

#include "image_change.h"
#include "open_image.h"
#include "record_table.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace varnel {

class RecordEditor {
 public:
  // `tables` in window order; the first one's entry is the selection, every
  // further table has exactly one entry. All values start at 0 and nothing
  // is selected.
  explicit RecordEditor(std::vector<const RecordTable*> tables);

  // The fields of every table in order; the window builds one control each.
  int fieldCount() const { return int(fields_.size()); }
  const FieldSpec& field(int f) const { return *fields_[std::size_t(f)].fieldSpec; }
  // Where field `f` of the current record lies; nullopt when the current
  // entry lacks the field's record.
  std::optional<RomOffset> fieldStart(int f) const;

  const RecordTable& table(int t) const { return *tables_[std::size_t(t)]; }
  const TableValues& values(int t) const { return values_[std::size_t(t)]; }

  bool hasSelection() const { return selected_; }
  int currentEntry() const { return current_; }
  void setCurrentEntry(int entry);

  // The shown texts of every field when `entry` is selected.
  QStringList textsFor(int entry) const;

  // Refreshes every entry of every table in one bracket; the values read
  // are the baseline of the next commit. On failure nothing changes. A file
  // whose stamp is still the one the values were read or written at holds
  // them: it is not read again.
  Status loadAll(OpenImage& image);
  // loadAll, read whether or not the stamp changed, but the fields of the current record marked in `keep`
  // (one per field) keep their baseline: a value typed there is compared with what was loaded before, so the
  // guard asks about the file's new one.
  Status reloadKeeping(OpenImage& image, const std::vector<bool>& keep);

  // Clamps `typed` (one text per field) and writes, through the change
  // path, the fields of the current record whose value differs from the
  // baseline; what was written becomes the baseline. A field whose entry
  // lacks its record keeps the value in the table only. Gives the clamped
  // texts, for the window to show. Running it again after a failure gives
  // the same result. The write is one step of the image's history, which
  // shows this record again.
  Result<QStringList> commitCurrent(const QStringList& typed, OpenImage& image, GuardQuestions& questions);

 private:
  struct BoundField {
    int table;
    int field;
    const FieldSpec* fieldSpec;
  };
  int entryOf(int table, int selected) const { return table == 0 ? selected : 0; }
  std::span<std::uint16_t> currentRow(int table) {
    return values_[std::size_t(table)].row(entryOf(table, current_));
  }

  std::vector<const RecordTable*> tables_;
  // The values as read from the file, or written to it, left it.
  struct Read {
    const OpenImage* image;
    FileStamp stamp;
  };
  Status readAll(OpenImage& image);
  bool stillAsRead(const OpenImage& image) const;
  // After a write: the values are the file's when its bracket found the
  // file as they were read.
  void followWrite(const OpenImage& image, int bracketsBefore);

  std::vector<TableValues> values_;
  std::optional<Read> read_;
  std::vector<BoundField> fields_;
  RomOffset imageEnd_;
  int current_ = 0;
  bool selected_ = false;
};

}  // namespace varnel
