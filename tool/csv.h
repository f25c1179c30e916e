// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CSV as RFC 4180 has it: cells separated by commas, records by line ends;
// a cell with a comma, a double quote or a line end is quoted, and a quote
// inside it doubled. Read leniently where spreadsheets differ (CR LF, LF or
// CR alone end a line; a semicolon or a tab between cells, as a spreadsheet
// saves in a locale whose decimal mark is the comma) and strictly where a
// file is broken.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace varnel::tool {

// Where a character stands: its line and its column in characters (a
// surrogate pair is one), both from 1, as compilers count them.
struct CsvPlace {
  qsizetype line = 0;
  qsizetype column = 0;
};

struct CsvProblem {
  CsvPlace place;
  QString message;
};

struct CsvRecord {
  qsizetype line = 0;  // where it starts, from 1
  QStringList cells;
  QList<CsvPlace> places;      // where each cell starts
  QList<CsvProblem> problems;  // what is wrong with it, if anything
};

// Empty lines are left out.
using CsvText = QList<CsvRecord>;

CsvText ParseCsv(QStringView text, QChar separator = u',');

// The separator the first line (the header) uses most outside quotes: a
// comma, a semicolon or a tab; a comma when it holds none of them (a table
// of one column) or as many of one as of another.
QChar CsvSeparator(QStringView text);

// `cell` as a CSV file holds it.
QString CsvCell(const QString& cell);

}  // namespace varnel::tool
