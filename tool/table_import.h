// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading import files, CSV or JSON, into checked cell edits: every cell of
// every file is checked against its field and the image before anything is
// written, and every problem becomes one line for the user.

#include "csv.h"
#include "image_tables.h"
#include "json_reader.h"
#include "result.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

namespace varnel::tool {

// Larger than any export of these tables by far; a bigger file is a mistake.
inline constexpr qint64 kLargestImportFile = 1 << 20;

// A checked cell: the field of `row` in value column `column` gets `value`.
struct CellEdit {
  const Sheet* sheet = nullptr;
  int row = 0;
  int column = 0;
  std::int32_t value = 0;  // as shown
};

// One sheet's table as the image holds it and as the import files want it,
// stored values both.
struct SheetEdit {
  const Sheet* sheet = nullptr;
  TableValues loaded;
  TableValues wanted;
};

class ImportReader {
 public:
  // Standard input, at most `most` bytes of it, or why it cannot be read.
  using InputReader = std::function<Result<QByteArray>(qint64 most)>;

  // `readInput` reads standard input, for a file named "-"; without it
  // "-" cannot be read.
  explicit ImportReader(ImageTables& image, InputReader readInput = {})
      : image_(image), readInput_(std::move(readInput)) {}

  // Reads the file at `path`, or standard input for "-": JSON when it
  // starts with '{' or '[', CSV otherwise, for the sheet `table` or the one
  // its file name names. Any readable stream will do (a pipe, /dev/stdin);
  // none is read past the size an import file may have.
  void readFile(const QString& path, const Sheet* table);
  // The same for a file's contents; `name` is how messages call it.
  void readCsv(const QString& name, QStringView text, const Sheet& sheet);
  void readJson(const QString& name, QStringView text);

  const QStringList& problems() const { return problems_; }

  // Every sheet the files set, in export order. Only meaningful without
  // problems.
  QList<SheetEdit> edits();
  // The changes the edits make to the image, in the order diff gives them.
  QList<SheetChange> changes();

 private:
  // Where a cell stands: a CSV cell by line and column, a JSON cell by line
  // (its table, key and field follow from the sheet).
  struct CellPlace {
    qsizetype file = 0;  // in files_
    qsizetype line = 0;
    qsizetype column = 0;  // a CSV cell's first character from 1; 0 in JSON
  };
  // A cell of a sheet: its row and its column.
  struct SheetCell {
    int row;
    int column;
  };
  // "enemies.csv:4:7", "all.json:9".
  QString placeOf(const CellPlace& place) const;
  // "enemies.csv:4:7: hp", "all.json:9: enemies index 3 hp".
  QString whereIs(const CellPlace& place, const Sheet& sheet, SheetCell cell) const;

  // Checks one value cell; `value` is nullopt for an empty cell or null.
  void addCell(const Sheet& sheet, int row, int column, std::optional<qint64> value, QStringView text,
               const CellPlace& place);
  void complain(const QString& where, const QString& message);

  // A row's key cells, as CSV or JSON holds them.
  struct KeyCells {
    // Key column `k`'s number; nullopt after complaining that it holds none.
    std::function<std::optional<qint64>(int k)> number;
    // Where key column `k`'s cell is, for messages.
    std::function<QString(int k)> where;
    // Key column `k`'s cell as the file writes it, for messages.
    std::function<QString(int k)> text;
  };
  // How a file's row is named: where its problems are reported, and how a
  // later duplicate names it ("on line 2").
  struct RowPlace {
    QString where;
    QString named;
  };
  // The sheet row the key cells name, or -1 after complaining: no such key,
  // or one `rowsSet` already holds.
  int findRow(const Sheet& sheet, const KeyCells& cells, const RowPlace& place, QHash<int, QString>& rowsSet);

  void readStandardInput(const Sheet* table);
  // `bytes` read from the file messages call `name`; `fileName` names its
  // table when `table` does not (empty for standard input).
  void readContents(const QString& name, const QByteArray& bytes, const Sheet* table,
                    const QString& fileName);

  // A CSV file's header matched to a sheet's columns.
  struct CsvLayout {
    qsizetype file = 0;
    const Sheet* sheet = nullptr;
    qsizetype width = 0;          // the header's cells
    qsizetype titled = 0;         // up to the last cell with a title: a spreadsheet may add empty ones
    QList<int> columnOf;          // by the file's column: the sheet's, or -1
    QList<qsizetype> fileColumn;  // by the sheet's column: the file's, or -1
  };
  // False, after listing them, when `record` has problems of its form.
  bool csvWellFormed(qsizetype file, const CsvRecord& record);
  // The layout, or nullopt when the rows cannot be read for what they say.
  std::optional<CsvLayout> csvLayout(qsizetype file, const CsvRecord& header, const Sheet& sheet);
  void matchCsvColumn(CsvLayout& layout, const CsvRecord& header, qsizetype c);
  void readCsvRow(const CsvLayout& layout, const CsvRecord& record, QHash<int, QString>& rowsSet);
  void readCsvCell(const CsvLayout& layout, int row, const CsvRecord& record, qsizetype c);

  // The n-th row object of a sheet's array in a JSON file.
  struct JsonRow {
    qsizetype file = 0;
    const Sheet* sheet = nullptr;
    std::size_t n = 0;
    const JsonValue* cells = nullptr;
  };
  void readJsonRows(qsizetype file, const Sheet& sheet, const JsonValue& rows);
  void readJsonRow(const JsonRow& row, QHash<int, QString>& rowsSet);
  void readJsonCell(const JsonRow& from, int row, int column);
  // "all.json:3: enemies row 2".
  QString jsonRowPlace(const JsonRow& row, qsizetype line) const;

  ImageTables& image_;
  InputReader readInput_;
  bool inputRead_ = false;
  QList<CellEdit> edits_;
  QStringList problems_;
  QStringList files_;                 // names, as messages call them
  QHash<qint64, CellPlace> givenAt_;  // sheet, row and column -> where first given
};

}  // namespace varnel::tool
