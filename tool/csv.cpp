// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "csv.h"

#include "text_columns.h"

namespace varnel::tool {
namespace {

class CsvReader {
 public:
  CsvReader(QStringView text, QChar separator) : text_(text), separator_(separator) {}

  CsvText read() {
    while (i_ < text_.size()) readRecord();
    return std::move(result_);
  }

 private:
  // The length of the line end at `at`: CR LF, LF or CR; 0 when none.
  qsizetype lineEndAt(qsizetype at) const {
    if (at >= text_.size()) return 0;
    if (text_[at] == u'\n') return 1;
    if (text_[at] != u'\r') return 0;
    return at + 1 < text_.size() && text_[at + 1] == u'\n' ? 2 : 1;
  }
  bool atCellEnd() const { return i_ >= text_.size() || text_[i_] == separator_ || lineEndAt(i_) > 0; }

  // The place of `at`, on the line being read.
  CsvPlace placeAt(qsizetype at) { return {line_, columns_.at(text_, lineStart_, at)}; }
  void nextLine(qsizetype lineEnd) {
    i_ += lineEnd;
    ++line_;
    lineStart_ = i_;
  }

  void readRecord() {
    CsvRecord record;
    record.line = line_;
    bool quoted = false;
    for (;;) {
      record.places.append(placeAt(i_));
      if (i_ < text_.size() && text_[i_] == u'"') {
        quoted = true;
        record.cells.append(readQuoted(record));
      } else {
        const qsizetype start = i_;
        while (!atCellEnd()) ++i_;
        const QStringView cell = text_.sliced(start, i_ - start);
        if (const qsizetype quote = cell.indexOf(u'"'); quote >= 0) {
          record.problems.append(
              {placeAt(start + quote),
               QStringLiteral("a '\"' inside a cell that does not start with one; quote the cell and "
                              "double the '\"'")});
        }
        record.cells.append(cell.toString());
      }
      if (i_ < text_.size() && text_[i_] == separator_) {
        ++i_;
        continue;
      }
      break;
    }
    if (const qsizetype end = lineEndAt(i_); end > 0) nextLine(end);
    const bool emptyLine = !quoted && record.cells.size() == 1 && record.cells[0].isEmpty();
    if (!emptyLine) result_.append(std::move(record));
  }

  // From the opening quote to just past the closing one.
  QString readQuoted(CsvRecord& record) {
    const CsvPlace opened = placeAt(i_);
    QString cell;
    ++i_;
    for (;;) {
      if (i_ >= text_.size()) {
        record.problems.append(
            {opened, QStringLiteral("a quoted cell is not closed: the file ends inside it")});
        return cell;
      }
      const QChar c = text_[i_];
      if (c == u'"') {
        if (i_ + 1 < text_.size() && text_[i_ + 1] == u'"') {
          cell += u'"';
          i_ += 2;
          continue;
        }
        ++i_;
        break;
      }
      // A line end inside quotes belongs to the cell, but still counts as a line.
      if (const qsizetype end = lineEndAt(i_); end > 0) {
        cell += text_.sliced(i_, end);
        nextLine(end);
        continue;
      }
      cell += c;
      ++i_;
    }
    if (!atCellEnd()) {
      record.problems.append({placeAt(i_), QStringLiteral("text after the closing '\"' of a quoted cell")});
      while (!atCellEnd()) ++i_;
    }
    return cell;
  }

  QStringView text_;
  QChar separator_;
  qsizetype i_ = 0;
  qsizetype line_ = 1;
  qsizetype lineStart_ = 0;  // where line_ begins
  ColumnCounter columns_;
  CsvText result_;
};

}  // namespace

CsvText ParseCsv(QStringView text, QChar separator) { return CsvReader(text, separator).read(); }

QChar CsvSeparator(QStringView text) {
  qsizetype commas = 0;
  qsizetype semicolons = 0;
  qsizetype tabs = 0;
  bool quoted = false;
  bool header = false;  // the first line that is not empty has begun
  for (const QChar c : text) {
    const bool lineEnd = c == u'\n' || c == u'\r';
    if (lineEnd && !quoted && header) break;
    header = header || !lineEnd;
    if (c == u'"') quoted = !quoted;  // a doubled quote turns twice
    if (quoted) continue;
    commas += c == u',' ? 1 : 0;
    semicolons += c == u';' ? 1 : 0;
    tabs += c == u'\t' ? 1 : 0;
  }
  if (semicolons > commas && semicolons >= tabs) return u';';
  if (tabs > commas && tabs > semicolons) return u'\t';
  return u',';
}

QString CsvCell(const QString& cell) {
  const bool needsQuotes =
      cell.contains(u',') || cell.contains(u'"') || cell.contains(u'\n') || cell.contains(u'\r');
  if (!needsQuotes) return cell;
  QString quoted = cell;
  quoted.replace(u'"', QStringLiteral("\"\""));
  return u'"' + quoted + u'"';
}

}  // namespace varnel::tool
