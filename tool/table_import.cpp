// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_import.h"

#include "csv.h"
#include "json_reader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace varnel::tool {
namespace {

// Beyond any limit, so a long number is out of range rather than wrapped.
constexpr qint64 kHuge = 1'000'000'000'000;

// A whole number as a spreadsheet writes it: digits, perhaps a sign, blanks
// around; nullopt for anything else.
std::optional<qint64> WholeNumber(QStringView text) {
  text = text.trimmed();
  qint64 sign = 1;
  if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
    if (text[0] == u'-') sign = -1;
    text = text.sliced(1);
  }
  if (text.isEmpty()) return std::nullopt;
  qint64 value = 0;
  for (const QChar c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = std::min(kHuge, value * 10 + (c.unicode() - u'0'));
  }
  return sign * value;
}

QString Quoted(const QString& text) { return u'\'' + text + u'\''; }

QString ColumnNames(const Sheet& sheet) {
  QStringList names;
  for (const SheetColumn& column : sheet.columns) names << column.name;
  return names.join(QStringLiteral(", "));
}

QString FileNames() {
  QStringList names;
  for (const Sheet& sheet : Sheets()) names << sheet.name + QStringLiteral(".csv");
  return names.join(QStringLiteral(", "));
}

// How a JSON value reads in a message.
QString JsonText(const JsonValue& value) {
  switch (value.type) {
    case JsonValue::Type::Number: return value.text;
    case JsonValue::Type::String: return u'"' + value.text + u'"';
    case JsonValue::Type::Bool: return value.boolean ? QStringLiteral("true") : QStringLiteral("false");
    case JsonValue::Type::Array: return QStringLiteral("an array");
    case JsonValue::Type::Object: return QStringLiteral("an object");
    case JsonValue::Type::Null: break;
  }
  return QStringLiteral("null");
}

// A JSON whole number ("12", "12.0", "1.2e1"), or nullopt with `problem` set.
std::optional<qint64> JsonWholeNumber(const JsonValue& value, QString& problem) {
  if (value.type != JsonValue::Type::Number) {
    problem = JsonText(value) + QStringLiteral(" is not a number");
    return std::nullopt;
  }
  if (const std::optional<qint64> plain = WholeNumber(value.text)) return plain;
  const double number = value.text.toDouble();
  if (!std::isfinite(number) || number != std::floor(number)) {
    problem = value.text + QStringLiteral(" is not a whole number");
    return std::nullopt;
  }
  return qint64(std::clamp(number, -double(kHuge), double(kHuge)));
}

// "enemies.csv: line 4", and with the column: "enemies.csv: line 4, column 2".
// The name is never run through arg(): a file may be called "100%1.csv".
QString LineOf(const QString& name, qsizetype line) { return name + QStringLiteral(": line %1").arg(line); }
QString CellOf(const QString& name, qsizetype line, qsizetype column) {
  return LineOf(name, line) + QStringLiteral(", column %1").arg(column);
}

qint64 CellKey(const Sheet& sheet, int row, int column) {
  return (qint64(&sheet - Sheets().data()) << 40) | (qint64(row) << 16) | column;
}

}  // namespace

void ImportReader::complain(const QString& where, const QString& message) {
  problems_ << where + QStringLiteral(": ") + message;
}

QString ImportReader::whereIs(const CellPlace& place, const Sheet& sheet, SheetCell cell) const {
  const int row = cell.row;
  const int column = cell.column;
  const QString& name = files_[place.file];
  const QString& field = sheet.columns[column].name;
  if (place.column > 0) return CellOf(name, place.line, place.column) + QStringLiteral(" (%1)").arg(field);
  QString where = LineOf(name, place.line) + QStringLiteral(": ") + sheet.name;
  if (!sheet.rows[row].key.isEmpty()) where += u' ' + sheet.keyText(sheet.rows[row]);
  return where + u' ' + field;
}

void ImportReader::addCell(const Sheet& sheet, int row, int column, std::optional<qint64> value,
                           QStringView text, const CellPlace& place) {
  const SheetRow& shown = sheet.rows[row];
  const FieldSpec& fieldSpec = sheet.fieldSpec(shown, column);
  const QString& record = sheet.recordNames.value(fieldSpec.record);
  // Messages are made only for the cells that need one.
  const auto complainHere = [&](const QString& message) {
    complain(whereIs(place, sheet, {row, column}), message);
  };
  const auto range = [&] { return QStringLiteral("0 to %1").arg(fieldSpec.limit); };
  if (!sheet.fieldStart(shown, column)) {
    if (value) complainHere(QStringLiteral("%1 has no %2; leave the cell empty").arg(shown.title, record));
    return;
  }
  if (!value) {
    if (record.isEmpty())
      complainHere(QStringLiteral("no value; give a whole number from %1").arg(range()));
    else
      complainHere(QStringLiteral("no value, but %1 has a %2; give a whole number from %3")
                       .arg(shown.title, record, range()));
    return;
  }
  // The image's own value is never an error, even beyond the editors' limit.
  const TableValues& inImage = **image_.values(sheet);  // read before any cell of the sheet
  const std::int32_t current =
      fieldSpec.shownFromStored(inImage.row(shown.entry)[std::size_t(shown.field[column])]);
  if (*value != current && (*value < 0 || *value > qint64(fieldSpec.limit))) {
    complainHere(QStringLiteral("%1 is outside %2").arg(text, range()));
    return;
  }
  const qint64 key = CellKey(sheet, row, column);
  if (const auto first = givenAt_.constFind(key); first != givenAt_.constEnd()) {
    complainHere(QStringLiteral("given again (first at %1)").arg(whereIs(*first, sheet, {row, column})));
    return;
  }
  givenAt_.insert(key, place);
  edits_.append({&sheet, row, column, std::int32_t(*value)});
}

int ImportReader::findRow(const Sheet& sheet, const KeyCells& cells, const RowPlace& place,
                          QHash<int, QString>& rowsSet) {
  QList<qint64> key;
  for (const int k : sheet.keyColumns()) {
    const std::optional<qint64> number = cells.number(k);
    if (!number) return -1;
    key.append(*number);
  }
  QString problem;
  qsizetype wrongKey = 0;
  const int row = sheet.rowWithKey(key, problem, wrongKey);
  if (row < 0) {
    complain(cells.where(sheet.keyColumns()[wrongKey]), problem);
    return -1;
  }
  if (const auto first = rowsSet.constFind(row); first != rowsSet.constEnd()) {
    const QString what = key.isEmpty() ? QStringLiteral("a second row; %1 has one").arg(sheet.name)
                                       : sheet.keyText(sheet.rows[row]) + QStringLiteral(" again");
    complain(place.where, QStringLiteral("%1 (first %2)").arg(what, *first));
    return -1;
  }
  rowsSet.insert(row, place.named);
  return row;
}

void ImportReader::readFile(const QString& path, const Sheet* table) {
  const QFileInfo info(path);
  if (!info.exists()) return complain(path, QStringLiteral("no such file"));
  if (!info.isFile()) return complain(path, QStringLiteral("not a regular file"));
  if (info.size() > kLargestImportFile) {
    return complain(path,
                    QStringLiteral("%1 bytes is more than an import file holds (at most %2; an export of "
                                   "every table is far smaller)")
                        .arg(info.size())
                        .arg(kLargestImportFile));
  }
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return complain(path, QStringLiteral("cannot read: %1").arg(file.errorString()));
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError)
    return complain(path, QStringLiteral("cannot read: %1").arg(file.errorString()));

  QStringDecoder utf8(QStringDecoder::Utf8);  // drops a byte-order mark
  const QString text = utf8(bytes);
  if (utf8.hasError() || text.contains(QChar(0))) {
    return complain(path, QStringLiteral("not a UTF-8 text file"));
  }
  const QStringView content = QStringView(text).trimmed();
  if (content.isEmpty()) return complain(path, QStringLiteral("empty; it holds no table"));

  if (content.front() == u'{' || content.front() == u'[') {
    if (table) {
      return complain(path, QStringLiteral("a JSON file names its own tables; --table is for CSV files"));
    }
    return readJson(path, text);
  }
  const Sheet* sheet = table ? table : FindSheet(info.baseName().toLower());
  if (!sheet) {
    return complain(path, QStringLiteral("cannot tell its table: name the file after the table (%1) or give "
                                         "--table")
                              .arg(FileNames()));
  }
  readCsv(path, text, *sheet);
}

void ImportReader::readCsv(const QString& name, QStringView text, const Sheet& sheet) {
  const qsizetype file = files_.size();
  files_ << name;
  const CsvText csv = ParseCsv(text);
  // False, after listing them, when `record` has problems of its form.
  const auto wellFormed = [&](const CsvRecord& record) {
    for (const CsvProblem& problem : record.problems) {
      complain(CellOf(name, problem.line, problem.column), problem.message);
    }
    return record.problems.isEmpty();
  };
  // When the rows cannot be read for what they say, still list how they are broken.
  const auto listBrokenRows = [&] {
    for (qsizetype r = 1; r < csv.size(); ++r) wellFormed(csv[r]);
  };
  if (csv.isEmpty()) return complain(name, QStringLiteral("empty; it holds no table"));
  if (!wellFormed(csv[0])) return listBrokenRows();

  // Which of the sheet's columns each of the file's columns is.
  const CsvRecord& header = csv[0];
  const auto at = [&](qsizetype line, qsizetype column) { return CellOf(name, line, column + 1); };
  QList<int> columnOf(header.cells.size(), -1);
  QList<qsizetype> fileColumn(sheet.columns.size(), -1);
  for (qsizetype c = 0; c < header.cells.size(); ++c) {
    const QString title = header.cells[c].trimmed();
    const int column = sheet.columnNamed(title);
    if (column < 0) {
      complain(at(header.line, c), QStringLiteral("unknown column %1 for %2 (its columns: %3)")
                                       .arg(Quoted(title), sheet.name, ColumnNames(sheet)));
    } else if (fileColumn[column] >= 0) {
      complain(at(header.line, c), QStringLiteral("column %1 again (first in column %2)")
                                       .arg(Quoted(title), QString::number(fileColumn[column] + 1)));
    } else {
      columnOf[c] = column;
      fileColumn[column] = c;
    }
  }
  bool keyed = true;
  for (const int key : sheet.keyColumns()) {
    if (fileColumn[key] >= 0) continue;
    complain(LineOf(name, header.line),
             QStringLiteral("no %1 column; each row needs one to say which %2 row it sets")
                 .arg(Quoted(sheet.columns[key].name), sheet.name));
    keyed = false;
  }
  if (!keyed) return listBrokenRows();
  if (const Result<const TableValues*> values = image_.values(sheet); !values.ok()) {
    complain(name, values.message());
    return listBrokenRows();
  }

  QHash<int, QString> rowsSet;  // sheet row -> where: "on line 2"
  for (qsizetype r = 1; r < csv.size(); ++r) {
    const CsvRecord& record = csv[r];
    if (!wellFormed(record)) continue;
    // A spreadsheet's cleared row: only commas.
    if (std::all_of(record.cells.begin(), record.cells.end(),
                    [](const QString& cell) { return cell.trimmed().isEmpty(); }))
      continue;
    const QString line = LineOf(name, record.line);
    if (record.cells.size() != header.cells.size()) {
      complain(line, QStringLiteral("%1 cells, but the header has %2")
                         .arg(record.cells.size())
                         .arg(header.cells.size()));
      continue;
    }
    const auto keyAt = [&](int k) {
      return at(record.line, fileColumn[k]) + QStringLiteral(" (%1)").arg(sheet.columns[k].name);
    };
    const auto keyNumber = [&](int k) {
      const QString cell = record.cells[fileColumn[k]].trimmed();
      const std::optional<qint64> number = WholeNumber(cell);
      if (!number) complain(keyAt(k), QStringLiteral("%1 is not a whole number").arg(Quoted(cell)));
      return number;
    };
    const int row =
        findRow(sheet, {keyNumber, keyAt}, {line, QStringLiteral("on line %1").arg(record.line)}, rowsSet);
    if (row < 0) continue;
    for (qsizetype c = 0; c < record.cells.size(); ++c) {
      const int column = columnOf[c];
      if (column < 0 || sheet.columns[column].kind != ColumnKind::Value) continue;
      const QStringView cell = QStringView(record.cells[c]).trimmed();
      const CellPlace place{file, record.line, c + 1};
      if (cell.isEmpty()) {
        addCell(sheet, row, column, std::nullopt, cell, place);
        continue;
      }
      const std::optional<qint64> number = WholeNumber(cell);
      if (!number) {
        complain(whereIs(place, sheet, {row, column}),
                 QStringLiteral("%1 is not a whole number").arg(Quoted(cell.toString())));
        continue;
      }
      addCell(sheet, row, column, number, cell, place);
    }
  }
}

void ImportReader::readJson(const QString& name, QStringView text) {
  const qsizetype file = files_.size();
  files_ << name;
  const JsonDocument document = ReadJson(text);
  for (const JsonProblem& problem : document.problems) {
    complain(CellOf(name, problem.line, problem.column), problem.message);
  }
  if (!document.problems.isEmpty()) return;
  const JsonValue& root = document.root;
  if (root.type != JsonValue::Type::Object) {
    return complain(name, QStringLiteral("not an object; a JSON file holds one object with an array of rows "
                                         "per table"));
  }
  for (const auto& [table, rows] : root.members) {
    if (!FindSheet(table)) {
      complain(LineOf(name, rows.line),
               QStringLiteral("unknown table %1 (tables: %2)").arg(Quoted(table), SheetNames()));
    }
  }
  QString problem;
  for (const Sheet& sheet : Sheets()) {
    const JsonValue* rows = root.member(sheet.name);
    if (!rows) continue;
    if (rows->type != JsonValue::Type::Array) {
      complain(LineOf(name, rows->line) + QStringLiteral(": ") + sheet.name,
               QStringLiteral("%1 is not an array of rows").arg(JsonText(*rows)));
      continue;
    }
    if (const Result<const TableValues*> values = image_.values(sheet); !values.ok()) {
      complain(name, values.message());
      continue;
    }
    QHash<int, QString> rowsSet;  // sheet row -> where: "in row 1"
    for (std::size_t i = 0; i < rows->items.size(); ++i) {
      const JsonValue& cells = rows->items[i];
      const QString place =
          LineOf(name, cells.line) + QStringLiteral(": %1 row %2").arg(sheet.name).arg(i + 1);
      if (cells.type != JsonValue::Type::Object) {
        complain(place, QStringLiteral("%1 is not a row object").arg(JsonText(cells)));
        continue;
      }
      for (const auto& [field, cell] : cells.members) {
        if (sheet.columnNamed(field) >= 0) continue;
        complain(LineOf(name, cell.line) + QStringLiteral(": %1 row %2").arg(sheet.name).arg(i + 1),
                 QStringLiteral("unknown field %1 (its fields: %2)").arg(Quoted(field), ColumnNames(sheet)));
      }
      const auto keyAt = [&](int k) {
        const JsonValue* cell = cells.member(sheet.columns[k].name);
        return LineOf(name, cell ? cell->line : cells.line) +
               QStringLiteral(": %1 row %2 %3").arg(sheet.name).arg(i + 1).arg(sheet.columns[k].name);
      };
      const auto keyNumber = [&](int k) -> std::optional<qint64> {
        const JsonValue* cell = cells.member(sheet.columns[k].name);
        if (!cell) {
          complain(place, QStringLiteral("no %1").arg(Quoted(sheet.columns[k].name)));
          return std::nullopt;
        }
        const std::optional<qint64> number = JsonWholeNumber(*cell, problem);
        if (!number) complain(keyAt(k), problem);
        return number;
      };
      const int row =
          findRow(sheet, {keyNumber, keyAt}, {place, QStringLiteral("in row %1").arg(i + 1)}, rowsSet);
      if (row < 0) continue;
      for (qsizetype c = 0; c < sheet.columns.size(); ++c) {
        if (sheet.columns[c].kind != ColumnKind::Value) continue;
        const JsonValue* cell = cells.member(sheet.columns[c].name);
        if (!cell) continue;
        const CellPlace place{file, cell->line, 0};
        if (cell->type == JsonValue::Type::Null) {
          addCell(sheet, row, int(c), std::nullopt, {}, place);
          continue;
        }
        const std::optional<qint64> number = JsonWholeNumber(*cell, problem);
        if (!number) {
          complain(whereIs(place, sheet, {row, int(c)}), problem);
          continue;
        }
        addCell(sheet, row, int(c), number, cell->text, place);
      }
    }
  }
}

QList<SheetEdit> ImportReader::edits() {
  QList<SheetEdit> edits;
  for (const Sheet& sheet : Sheets()) {
    std::optional<SheetEdit> edit;
    for (const CellEdit& cell : edits_) {
      if (cell.sheet != &sheet) continue;
      if (!edit) {
        const TableValues& inImage = **image_.values(sheet);
        edit = SheetEdit{&sheet, inImage, inImage};
      }
      const SheetRow& row = sheet.rows[cell.row];
      edit->wanted.row(row.entry)[std::size_t(row.field[cell.column])] =
          sheet.fieldSpec(row, cell.column).storedFromShown(cell.value);
    }
    if (edit) edits.append(std::move(*edit));
  }
  return edits;
}

QList<SheetChange> ImportReader::changes() {
  QList<SheetChange> changes;
  for (const SheetEdit& edit : edits()) changes += SheetChanges(*edit.sheet, edit.loaded, edit.wanted);
  return changes;
}

}  // namespace varnel::tool
