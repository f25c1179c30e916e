// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_import.h"

#include "quoted_name.h"
#include "token_table.h"
#include "tool_streams.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace varnel::tool {
namespace {

// Beyond any limit, so a long number is out of range rather than wrapped.
constexpr qint64 kHuge = 1'000'000'000'000;

// The value of `digits` in `base`, at most kHuge; nullopt unless every
// character is a digit of that base.
std::optional<qint64> DigitsValue(QStringView digits, int base) {
  if (digits.isEmpty()) return std::nullopt;
  qint64 value = 0;
  for (const QChar c : digits) {
    const int digit = base == 16 ? HexDigitValue(c) : (c >= u'0' && c <= u'9' ? c.unicode() - u'0' : -1);
    if (digit < 0) return std::nullopt;
    value = std::min(kHuge, value * base + digit);
  }
  return value;
}

// A whole number as a spreadsheet writes it: digits, or hex digits after
// 0x or $ (as the game's hackers write addresses), perhaps a sign, blanks
// around; nullopt for anything else.
std::optional<qint64> WholeNumber(QStringView text) {
  text = text.trimmed();
  qint64 sign = 1;
  if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
    if (text[0] == u'-') sign = -1;
    text = text.sliced(1);
  }
  const qsizetype prefix = text.startsWith(u"0x", Qt::CaseInsensitive) ? 2 : text.startsWith(u'$') ? 1 : 0;
  const std::optional<qint64> value = DigitsValue(text.sliced(prefix), prefix > 0 ? 16 : 10);
  if (!value) return std::nullopt;
  return sign * *value;
}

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
    case JsonValue::Type::String: return u'"' + EscapedText(value.text) + u'"';
    case JsonValue::Type::Bool: return value.boolean ? QStringLiteral("true") : QStringLiteral("false");
    case JsonValue::Type::Array: return QStringLiteral("an array");
    case JsonValue::Type::Object: return QStringLiteral("an object");
    case JsonValue::Type::Null: break;
  }
  return QStringLiteral("null");
}

QString TooLarge(qint64 size) {
  const QString most =
      QStringLiteral("(at most %1; an export of every table is far smaller)").arg(kLargestImportFile);
  if (size > kLargestImportFile)
    return QStringLiteral("%1 bytes is more than an import file holds %2").arg(size).arg(most);
  return QStringLiteral("it goes on past %1 bytes, more than an import file holds %2")
      .arg(kLargestImportFile)
      .arg(most);
}

// A JSON whole number ("12", "12.0", "1.2e1"), or what is wrong with it.
Result<qint64> JsonWholeNumber(const JsonValue& value) {
  if (value.type != JsonValue::Type::Number)
    return Fail(JsonText(value) + QStringLiteral(" is not a number"));
  if (const std::optional<qint64> plain = WholeNumber(value.text)) return *plain;
  const double number = value.text.toDouble();
  if (!std::isfinite(number) || number != std::floor(number))
    return Fail(value.text + QStringLiteral(" is not a whole number"));
  return qint64(std::clamp(number, -double(kHuge), double(kHuge)));
}

// "enemies.csv:4", and with the column "enemies.csv:4:7", as compilers
// name places. The name is never run through arg(): a file may be called
// "100%1.csv".
QString LineOf(const QString& name, qsizetype line) { return name + u':' + QString::number(line); }
QString CellOf(const QString& name, qsizetype line, qsizetype column) {
  return LineOf(name, line) + u':' + QString::number(column);
}
QString CellOf(const QString& name, const CsvPlace& place) { return CellOf(name, place.line, place.column); }

qint64 CellKey(const Sheet& sheet, int row, int column) {
  return (qint64(&sheet - Sheets().data()) << 40) | (qint64(row) << 16) | column;
}

}  // namespace

void ImportReader::complain(const QString& where, const QString& message) {
  problems_ << where + QStringLiteral(": ") + message;
}

QString ImportReader::placeOf(const CellPlace& place) const {
  const QString& name = files_[place.file];
  return place.column > 0 ? CellOf(name, place.line, place.column) : LineOf(name, place.line);
}

QString ImportReader::whereIs(const CellPlace& place, const Sheet& sheet, SheetCell cell) const {
  const QString& field = sheet.columns[cell.column].name;
  if (place.column > 0) return placeOf(place) + QStringLiteral(": ") + field;
  QString where = placeOf(place) + QStringLiteral(": ") + sheet.name;
  if (!sheet.rows[cell.row].key.isEmpty()) where += u' ' + sheet.keyText(sheet.rows[cell.row]);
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
    complainHere(QStringLiteral("given again (first at %1)").arg(placeOf(*first)));
    return;
  }
  givenAt_.insert(key, place);
  edits_.append({&sheet, row, column, std::int32_t(*value)});
}

int ImportReader::findRow(const Sheet& sheet, const KeyCells& cells, const RowPlace& place,
                          QHash<int, QString>& rowsSet) {
  QList<qint64> key;
  QStringList given;
  for (const int k : sheet.keyColumns()) {
    const std::optional<qint64> number = cells.number(k);
    if (!number) return -1;
    key.append(*number);
    given.append(cells.text(k));
  }
  QString problem;
  qsizetype wrongKey = 0;
  const int row = sheet.rowWithKey(key, problem, wrongKey, given);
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
  if (IsStandardStream(path)) return readStandardInput(table);
  const QString name = ShownName(path);
  const QFileInfo info(path);
  if (!info.exists()) return complain(name, QStringLiteral("no such file"));
  if (info.isDir()) return complain(name, QStringLiteral("not a regular file"));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return complain(name, QStringLiteral("cannot read: %1").arg(file.errorString()));
  const Result<QByteArray> bytes = ReadAtMost(file, kLargestImportFile + 1);
  if (!bytes) return complain(name, QStringLiteral("cannot read: %1").arg(bytes.message()));
  if (bytes->size() > kLargestImportFile) return complain(name, TooLarge(info.isFile() ? info.size() : 0));
  readContents(name, *bytes, table, info.baseName());
}

void ImportReader::readStandardInput(const Sheet* table) {
  const QString name = StandardInputName();
  if (inputRead_) return complain(name, QStringLiteral("given again; it can be read only once"));
  inputRead_ = true;
  const Result<QByteArray> bytes =
      readInput_ ? readInput_(kLargestImportFile + 1) : Fail(QStringLiteral("nothing reads it here"));
  if (!bytes) return complain(name, QStringLiteral("cannot read: %1").arg(bytes.message()));
  if (bytes->size() > kLargestImportFile) return complain(name, TooLarge(0));
  readContents(name, *bytes, table, {});
}

void ImportReader::readContents(const QString& name, const QByteArray& bytes, const Sheet* table,
                                const QString& fileName) {
  QStringDecoder utf8(QStringDecoder::Utf8);  // drops a byte-order mark
  const QString text = utf8(bytes);
  if (utf8.hasError() || text.contains(QChar(0))) {
    return complain(name, QStringLiteral("not a UTF-8 text file"));
  }
  const QStringView content = QStringView(text).trimmed();
  if (content.isEmpty()) return complain(name, QStringLiteral("empty; it holds no table"));

  if (content.front() == u'{' || content.front() == u'[') {
    if (table) {
      return complain(name, QStringLiteral("a JSON file names its own tables; --table is for CSV files"));
    }
    return readJson(name, text);
  }
  const Sheet* sheet = table ? table : FindSheet(fileName.toLower());
  if (sheet) return readCsv(name, text, *sheet);
  if (fileName.isEmpty()) return complain(name, QStringLiteral("cannot tell its table: give --table"));
  complain(name, QStringLiteral("cannot tell its table: name the file after the table (%1) or give --table")
                     .arg(FileNames()));
}

bool ImportReader::csvWellFormed(qsizetype file, const CsvRecord& record) {
  for (const CsvProblem& problem : record.problems) {
    complain(CellOf(files_[file], problem.place), problem.message);
  }
  return record.problems.isEmpty();
}

void ImportReader::readCsv(const QString& name, QStringView text, const Sheet& sheet) {
  const qsizetype file = files_.size();
  files_ << name;
  const CsvText csv = ParseCsv(text, CsvSeparator(text));
  if (csv.isEmpty()) return complain(name, QStringLiteral("empty; it holds no table"));
  const std::optional<CsvLayout> layout = csvLayout(file, csv[0], sheet);
  QHash<int, QString> rowsSet;  // sheet row -> where: "on line 2"
  for (qsizetype r = 1; r < csv.size(); ++r) {
    // When the rows cannot be read for what they say, still list how they are broken.
    if (!layout)
      csvWellFormed(file, csv[r]);
    else
      readCsvRow(*layout, csv[r], rowsSet);
  }
}

std::optional<ImportReader::CsvLayout> ImportReader::csvLayout(qsizetype file, const CsvRecord& header,
                                                               const Sheet& sheet) {
  if (!csvWellFormed(file, header)) return std::nullopt;
  CsvLayout layout{file, &sheet, header.cells.size(), header.cells.size(), {}, {}};
  while (layout.titled > 0 && header.cells[layout.titled - 1].trimmed().isEmpty()) --layout.titled;
  layout.columnOf = QList<int>(layout.width, -1);
  layout.fileColumn = QList<qsizetype>(sheet.columns.size(), -1);
  for (qsizetype c = 0; c < layout.titled; ++c) matchCsvColumn(layout, header, c);

  bool keyed = true;
  for (const int key : sheet.keyColumns()) {
    if (layout.fileColumn[key] >= 0) continue;
    complain(LineOf(files_[file], header.line),
             QStringLiteral("no %1 column; each row needs one to say which %2 row it sets")
                 .arg(QuotedWord(sheet.columns[key].name), sheet.name));
    keyed = false;
  }
  if (!keyed) return std::nullopt;
  if (const Result<const TableValues*> values = image_.values(sheet); !values.ok()) {
    complain(files_[file], values.message());
    return std::nullopt;
  }
  return layout;
}

// Which of the sheet's columns the file's column `c` is.
void ImportReader::matchCsvColumn(CsvLayout& layout, const CsvRecord& header, qsizetype c) {
  const Sheet& sheet = *layout.sheet;
  const QString title = header.cells[c].trimmed();
  if (title == QStringView(kOffsetColumn)) return;  // for reading only, as export --offsets wrote it
  const int column = sheet.columnNamed(title);
  const QString at = CellOf(files_[layout.file], header.places[c]);
  if (column < 0) {
    complain(at, QStringLiteral("unknown column %1 for %2 (its columns: %3)")
                     .arg(QuotedWord(title), sheet.name, ColumnNames(sheet)));
  } else if (layout.fileColumn[column] >= 0) {
    complain(at, QStringLiteral("column %1 again (first at %2)")
                     .arg(QuotedWord(title),
                          CellOf(files_[layout.file], header.places[layout.fileColumn[column]])));
  } else {
    layout.columnOf[c] = column;
    layout.fileColumn[column] = c;
  }
}

void ImportReader::readCsvRow(const CsvLayout& layout, const CsvRecord& record,
                              QHash<int, QString>& rowsSet) {
  if (!csvWellFormed(layout.file, record)) return;
  // A spreadsheet's cleared row: only separators.
  if (std::all_of(record.cells.begin(), record.cells.end(),
                  [](const QString& cell) { return cell.trimmed().isEmpty(); }))
    return;
  const QString& name = files_[layout.file];
  const QString line = LineOf(name, record.line);
  if (record.cells.size() != layout.width) {
    return complain(
        line, QStringLiteral("%1 cells, but the header has %2").arg(record.cells.size()).arg(layout.width));
  }
  const Sheet& sheet = *layout.sheet;
  const auto keyText = [&](int k) { return record.cells[layout.fileColumn[k]].trimmed(); };
  const auto keyAt = [&](int k) {
    return CellOf(name, record.places[layout.fileColumn[k]]) + QStringLiteral(": ") + sheet.columns[k].name;
  };
  const auto keyNumber = [&](int k) {
    const std::optional<qint64> number = WholeNumber(keyText(k));
    if (!number) complain(keyAt(k), QStringLiteral("%1 is not a whole number").arg(QuotedWord(keyText(k))));
    return number;
  };
  const int row = findRow(sheet, {keyNumber, keyAt, keyText},
                          {line, QStringLiteral("on line %1").arg(record.line)}, rowsSet);
  if (row < 0) return;
  for (qsizetype c = 0; c < record.cells.size(); ++c) readCsvCell(layout, row, record, c);
}

void ImportReader::readCsvCell(const CsvLayout& layout, int row, const CsvRecord& record, qsizetype c) {
  const QStringView cell = QStringView(record.cells[c]).trimmed();
  if (c >= layout.titled) {
    if (!cell.isEmpty()) {
      complain(CellOf(files_[layout.file], record.places[c]),
               QStringLiteral("%1 stands in a column without a title").arg(QuotedWord(cell)));
    }
    return;
  }
  const Sheet& sheet = *layout.sheet;
  const int column = layout.columnOf[c];
  if (column < 0 || sheet.columns[column].kind != ColumnKind::Value) return;
  const CellPlace place{layout.file, record.places[c].line, record.places[c].column};
  if (cell.isEmpty()) return addCell(sheet, row, column, std::nullopt, cell, place);
  const std::optional<qint64> number = WholeNumber(cell);
  if (!number) {
    return complain(whereIs(place, sheet, {row, column}),
                    QStringLiteral("%1 is not a whole number").arg(QuotedWord(cell)));
  }
  addCell(sheet, row, column, number, cell, place);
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
               QStringLiteral("unknown table %1 (tables: %2)").arg(QuotedWord(table), SheetNames()));
    }
  }
  for (const Sheet& sheet : Sheets()) {
    if (const JsonValue* rows = root.member(sheet.name)) readJsonRows(file, sheet, *rows);
  }
}

void ImportReader::readJsonRows(qsizetype file, const Sheet& sheet, const JsonValue& rows) {
  const QString& name = files_[file];
  if (rows.type != JsonValue::Type::Array) {
    return complain(LineOf(name, rows.line) + QStringLiteral(": ") + sheet.name,
                    QStringLiteral("%1 is not an array of rows").arg(JsonText(rows)));
  }
  if (const Result<const TableValues*> values = image_.values(sheet); !values.ok()) {
    return complain(name, values.message());
  }
  QHash<int, QString> rowsSet;  // sheet row -> where: "in row 1"
  for (std::size_t i = 0; i < rows.items.size(); ++i) readJsonRow({file, &sheet, i, &rows.items[i]}, rowsSet);
}

QString ImportReader::jsonRowPlace(const JsonRow& row, qsizetype line) const {
  return LineOf(files_[row.file], line) + QStringLiteral(": %1 row %2").arg(row.sheet->name).arg(row.n + 1);
}

void ImportReader::readJsonRow(const JsonRow& from, QHash<int, QString>& rowsSet) {
  const Sheet& sheet = *from.sheet;
  const JsonValue& cells = *from.cells;
  const QString place = jsonRowPlace(from, cells.line);
  if (cells.type != JsonValue::Type::Object) {
    return complain(place, QStringLiteral("%1 is not a row object").arg(JsonText(cells)));
  }
  for (const auto& [field, cell] : cells.members) {
    if (sheet.columnNamed(field) >= 0 || field == QStringView(kOffsetColumn)) continue;
    complain(jsonRowPlace(from, cell.line),
             QStringLiteral("unknown field %1 (its fields: %2)").arg(QuotedWord(field), ColumnNames(sheet)));
  }
  const auto keyCell = [&](int k) { return cells.member(sheet.columns[k].name); };
  const auto keyAt = [&](int k) {
    return jsonRowPlace(from, keyCell(k) ? keyCell(k)->line : cells.line) + u' ' + sheet.columns[k].name;
  };
  const auto keyText = [&](int k) { return keyCell(k) ? keyCell(k)->text : QString(); };
  const auto keyNumber = [&](int k) -> std::optional<qint64> {
    if (!keyCell(k)) {
      complain(place, QStringLiteral("no %1").arg(QuotedWord(sheet.columns[k].name)));
      return std::nullopt;
    }
    const Result<qint64> number = JsonWholeNumber(*keyCell(k));
    if (!number) {
      complain(keyAt(k), number.message());
      return std::nullopt;
    }
    return *number;
  };
  const int row = findRow(sheet, {keyNumber, keyAt, keyText},
                          {place, QStringLiteral("in row %1").arg(from.n + 1)}, rowsSet);
  if (row < 0) return;
  for (qsizetype c = 0; c < sheet.columns.size(); ++c) readJsonCell(from, row, int(c));
}

void ImportReader::readJsonCell(const JsonRow& from, int row, int column) {
  const Sheet& sheet = *from.sheet;
  if (sheet.columns[column].kind != ColumnKind::Value) return;
  const JsonValue* cell = from.cells->member(sheet.columns[column].name);
  if (!cell) return;
  const CellPlace place{from.file, cell->line, 0};
  if (cell->type == JsonValue::Type::Null) return addCell(sheet, row, column, std::nullopt, {}, place);
  const Result<qint64> number = JsonWholeNumber(*cell);
  if (!number) return complain(whereIs(place, sheet, {row, column}), number.message());
  addCell(sheet, row, column, *number, cell->text, place);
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
