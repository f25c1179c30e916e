// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_commands.h"

#include "apply_changes.h"
#include "image_tables.h"
#include "table_export.h"
#include "table_import.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>

namespace varnel::tool {
namespace {

const QString kOutput = QStringLiteral("--output");
const QString kFormat = QStringLiteral("--format");
const QString kTable = QStringLiteral("--table");
const QString kDryRun = QStringLiteral("--dry-run");
const QString kForce = QStringLiteral("--force");

// The sheets `names` name, in export order, or all of them when none is
// named; false, with a complaint, for a name that is no table.
bool SheetsNamed(const QStringList& names, ToolIo& io, const QString& command, QList<const Sheet*>& sheets) {
  bool known = true;
  for (const QString& name : names) {
    if (FindSheet(name)) continue;
    Complain(io, command, QStringLiteral("unknown table '%1' (tables: %2)").arg(name, SheetNames()));
    known = false;
  }
  if (!known) return false;
  for (const Sheet& sheet : Sheets()) {
    if (names.isEmpty() || names.contains(sheet.name)) sheets.append(&sheet);
  }
  return true;
}

// Reads the image the command's operand `operand` names.
bool ReadImage(const Invocation& call, qsizetype operand, ToolIo& io, ImageTables& image) {
  const Status status = image.read(call.operands[operand]);
  if (!status.ok()) Complain(io, call.command, status.message());
  return status.ok();
}

// The values of every sheet, or false after naming each one the image is too short for.
bool ReadValues(ToolIo& io, const QString& command, ImageTables& image, const QList<const Sheet*>& sheets,
                QList<SheetValues>& values) {
  bool whole = true;
  for (const Sheet* sheet : sheets) {
    const Result<const TableValues*> read = image.values(*sheet);
    if (!read.ok()) Complain(io, command, read.message());
    whole = whole && read.ok();
    values.append({sheet, read.ok() ? *read : nullptr});
  }
  return whole;
}

void NoteRelease(ToolIo& io, const QString& command, const ImageTables& image) {
  if (const QString note = ReleaseNote(image.path(), image.header()); !note.isEmpty())
    Complain(io, command, note);
}

// Writes each text to its file: every file is written in full beside its
// target before any is renamed over it, so no half file is ever seen and a
// failed write replaces nothing. The renames come one after another: should
// one fail, those before it are done, and the message names them. Unlike
// QSaveFile, no flush to the disk: an export is a copy of what the image
// holds and is made again in a moment, and a flush per file would cost more
// than the whole export.
bool WriteFiles(ToolIo& io, const QString& command, const QList<std::pair<QString, QString>>& files) {
  QStringList written;  // the files beside the targets, in order
  const auto giveUp = [&](const QString& path, const QString& reason) {
    for (const QString& part : written) QFile::remove(part);
    Complain(io, command, QStringLiteral("cannot write \"%1\": %2").arg(path, reason));
    return false;
  };
  for (const auto& [path, text] : files) {
    if (const QFileInfo target(path); target.exists() && !target.isFile()) {
      return giveUp(path, QStringLiteral("it is not a regular file"));
    }
  }
  for (const auto& [path, text] : files) {
    const QFileInfo target(path);
    QFile part;
    for (int n = 0; !part.isOpen(); ++n) {
      part.setFileName(target.dir().filePath(QStringLiteral(".%1.%2.part").arg(target.fileName()).arg(n)));
      if (!part.open(QIODevice::WriteOnly | QIODevice::NewOnly) && (!part.exists() || n >= 100)) {
        return giveUp(path, part.errorString());
      }
    }
    written << part.fileName();
    const QByteArray bytes = text.toUtf8();
    if (part.write(bytes) != bytes.size() || !part.flush()) return giveUp(path, part.errorString());
    part.close();
    if (target.exists()) part.setPermissions(QFile::permissions(path));
  }
  for (qsizetype f = 0; f < files.size(); ++f) {
    if (std::rename(QFile::encodeName(written[f]).constData(),
                    QFile::encodeName(files[f].first).constData()) != 0) {
      QString reason = SystemReason(errno);
      if (f > 0) {
        QStringList replaced;
        for (qsizetype done = 0; done < f; ++done) replaced << u'"' + files[done].first + u'"';
        reason += QStringLiteral(" (already replaced: %1)").arg(replaced.join(QStringLiteral(", ")));
      }
      written = written.mid(f);
      return giveUp(files[f].first, reason);
    }
  }
  return true;
}

int RunExport(const Invocation& call, ToolIo& io) {
  QList<const Sheet*> sheets;
  if (!SheetsNamed(call.operands.mid(1), io, call.command, sheets)) return kBadInput;
  const QString format = call.has(kFormat) ? call.value(kFormat) : QStringLiteral("csv");
  if (format != u"csv" && format != u"json") {
    Complain(io, call.command, QStringLiteral("unknown format '%1' (csv or json)").arg(format));
    return kBadInput;
  }
  const bool json = format == u"json";
  const QString output = call.value(kOutput);
  const QFileInfo target(output);
  const bool toFolder = !json && !output.isEmpty() && (sheets.size() > 1 || target.isDir());
  if (!json && sheets.size() > 1 && output.isEmpty()) {
    Complain(io, call.command,
             QStringLiteral(
                 "%1 tables make one CSV file each: give -o FOLDER, name one table, or use --format json")
                 .arg(sheets.size()));
    return kBadInput;
  }
  if (toFolder && target.exists() && !target.isDir()) {
    Complain(io, call.command,
             QStringLiteral("\"%1\" is a file; %2 tables make one CSV file each and need -o FOLDER")
                 .arg(output, QString::number(sheets.size())));
    return kBadInput;
  }
  if (json && target.isDir()) {
    Complain(io, call.command,
             QStringLiteral("\"%1\" is a folder; JSON goes to one file: give -o FILE").arg(output));
    return kBadInput;
  }

  ImageTables image;
  if (!ReadImage(call, 0, io, image)) return kBadInput;
  QList<SheetValues> values;
  if (!ReadValues(io, call.command, image, sheets, values)) return kBadInput;
  NoteRelease(io, call.command, image);

  QList<std::pair<QString, QString>> files;
  if (json) {
    files.append({output, SheetsJson(values)});
  } else if (!toFolder) {
    files.append({output, SheetCsv(values[0])});
  } else {
    if (!QDir().mkpath(output)) {
      Complain(io, call.command, QStringLiteral("cannot make the folder \"%1\"").arg(output));
      return kBadInput;
    }
    for (const SheetValues& table : values) {
      files.append({QDir(output).filePath(table.sheet->name + QStringLiteral(".csv")), SheetCsv(table)});
    }
  }
  if (output.isEmpty()) {
    io.out << files[0].second;
    return kSuccess;
  }
  // A slip of the keyboard must not turn the image into a CSV file.
  const QString imageFile = QFileInfo(image.path()).canonicalFilePath();
  for (const auto& [path, text] : files) {
    if (QFileInfo(path).canonicalFilePath() != imageFile) continue;
    Complain(io, call.command, QStringLiteral("\"%1\" is the image itself; give -o another file").arg(path));
    return kBadInput;
  }
  return WriteFiles(io, call.command, files) ? kSuccess : kBadInput;
}

int RunImport(const Invocation& call, ToolIo& io) {
  const Sheet* table = nullptr;
  if (call.has(kTable)) {
    table = FindSheet(call.value(kTable));
    if (!table) {
      Complain(io, call.command,
               QStringLiteral("unknown table '%1' (tables: %2)").arg(call.value(kTable), SheetNames()));
      return kBadInput;
    }
  }
  const QString& path = call.operands[0];
  ImageTables image;
  if (!ReadImage(call, 0, io, image)) return kBadInput;

  ImportReader reader(image);
  for (const QString& file : call.operands.mid(1)) reader.readFile(file, table);
  QStringList problems = reader.problems();
  QList<SheetEdit> edits;
  QList<SheetChange> changes;
  if (problems.isEmpty()) edits = reader.edits();
  for (const SheetEdit& edit : edits) changes += SheetChanges(*edit.sheet, edit.loaded, edit.wanted);
  if (!changes.isEmpty()) {
    const QString refusal = ReleaseRefusal(path, image.header(), call.has(kForce));
    if (!refusal.isEmpty()) problems << refusal;
  }
  if (!problems.isEmpty()) {
    for (const QString& problem : problems) Complain(io, call.command, problem);
    Complain(io, call.command,
             QStringLiteral("nothing written (%1 %2)")
                 .arg(problems.size())
                 .arg(problems.size() == 1 ? "problem" : "problems"));
    return kBadInput;
  }

  if (!call.has(kDryRun)) {
    ImageChanges writes;
    for (SheetEdit& edit : edits) writes.addTable(*edit.sheet->table, edit.loaded, edit.wanted);
    if (const Status status = ApplyChanges(image.file(), writes); !status.ok()) {
      Complain(io, call.command, status.message());
      return kBadInput;
    }
  }
  for (const SheetChange& change : changes) io.out << ChangeLine(change) << '\n';
  return kSuccess;
}

int RunDiff(const Invocation& call, ToolIo& io) {
  QList<const Sheet*> sheets;
  if (!SheetsNamed(call.operands.mid(2), io, call.command, sheets)) return kBadInput;
  ImageTables a;
  ImageTables b;
  const bool readA = ReadImage(call, 0, io, a);
  const bool readB = ReadImage(call, 1, io, b);
  if (!readA || !readB) return kBadInput;
  QList<SheetValues> before;
  QList<SheetValues> after;
  const bool wholeA = ReadValues(io, call.command, a, sheets, before);
  const bool wholeB = ReadValues(io, call.command, b, sheets, after);
  if (!wholeA || !wholeB) return kBadInput;
  NoteRelease(io, call.command, a);
  NoteRelease(io, call.command, b);

  bool differ = false;
  for (qsizetype t = 0; t < sheets.size(); ++t) {
    for (const SheetChange& change : SheetChanges(*sheets[t], *before[t].values, *after[t].values)) {
      io.out << ChangeLine(change) << '\n';
      differ = true;
    }
  }
  return differ ? kDifferent : kSuccess;
}

// "  enemies     index,name,page,...", wrapped, for the help.
QString TableList() {
  constexpr qsizetype kIndent = 14;
  constexpr qsizetype kWidth = 78;
  QString list;
  for (const Sheet& sheet : Sheets()) {
    QString line = QStringLiteral("  ") + sheet.name.leftJustified(kIndent - 2);
    for (qsizetype c = 0; c < sheet.columns.size(); ++c) {
      const QString cell =
          sheet.columns[c].name + (c + 1 < sheet.columns.size() ? QStringLiteral(",") : QString());
      if (line.size() + cell.size() > kWidth) {
        list += line + u'\n';
        line = QString(kIndent, u' ');
      }
      line += cell;
    }
    list += line + u'\n';
  }
  return list;
}

}  // namespace

Command ExportCommand() {
  Command c;
  c.name = QStringLiteral("export");
  c.summary = QStringLiteral("the image's tables as CSV or JSON");
  c.description = QStringLiteral(
                      "Writes the tables of IMAGE as text: enemies, characters, money,\n"
                      "strength and shops, or those named. Values are the numbers the editors\n"
                      "show (a character's SPEED as shown, one above the stored byte); name,\n"
                      "page, location and item_name are there to be read and import ignores\n"
                      "them. An enemy without a rewards record has empty reward cells; shops\n"
                      "have a row per slot, strength a row per item from 0 to 147.\n"
                      "\n"
                      "CSV (the default): one table per file, a header row, UTF-8. One table\n"
                      "goes to standard output or to -o FILE; several need -o FOLDER and\n"
                      "become <table>.csv there.\n"
                      "\n"
                      "JSON: one object with an array of row objects per table, empty reward\n"
                      "cells as null, to standard output or to -o FILE.\n"
                      "\n"
                      "Tables and columns:\n") +
                  TableList();
  c.operands = {QStringLiteral("IMAGE")};
  c.optionalOperand = QStringLiteral("TABLE");
  c.optionalRepeats = true;
  c.options = {
      {kFormat, {}, QStringLiteral("csv|json"), QStringLiteral("csv (the default) or json")},
      {kOutput, QStringLiteral("-o"), QStringLiteral("FILE|FOLDER"),
       QStringLiteral("write there instead of to standard output")},
  };
  c.run = RunExport;
  return c;
}

Command ImportCommand() {
  Command c;
  c.name = QStringLiteral("import");
  c.summary = QStringLiteral("write values from CSV or JSON files into the image");
  c.description = QStringLiteral(
      "Reads each FILE, in the shape export writes, and writes its values into\n"
      "IMAGE. A JSON file names its tables; a CSV file's table is its file name\n"
      "(enemies.csv) unless --table says. Any subset of rows and columns will\n"
      "do (index,hp alone is a whole enemies file); name, page, location and\n"
      "item_name are ignored.\n"
      "\n"
      "Every cell of every file is checked first: known tables and columns,\n"
      "keys that exist and appear once, whole numbers within the editors'\n"
      "limits, reward cells empty exactly for enemies without a rewards record.\n"
      "When anything is wrong, every problem is listed (with its line and\n"
      "column, or its table, key and field), nothing is written, and the exit\n"
      "status is 2.\n"
      "\n"
      "Otherwise only the fields whose value changes are written, and each\n"
      "change is printed as diff prints it:\n"
      "  enemies 3 Gato hp: 1000 -> 1200\n"
      "A value equal to the image's own writes nothing, so importing an\n"
      "untouched export changes no byte. An image that does not look like the\n"
      "North American release, whose offsets these tables are, is refused\n"
      "unless --force.\n");
  c.operands = {QStringLiteral("IMAGE"), QStringLiteral("FILE")};
  c.optionalRepeats = true;
  c.options = {
      {kTable,
       {},
       QStringLiteral("NAME"),
       QStringLiteral("the table of the CSV files, whatever their names")},
      {kDryRun, {}, {}, QStringLiteral("check and print the changes, write nothing")},
      {kForce, {}, {}, QStringLiteral("write even to an image that is not the North American release")},
  };
  c.run = RunImport;
  return c;
}

Command DiffCommand() {
  Command c;
  c.name = QStringLiteral("diff");
  c.summary = QStringLiteral("every table field that differs between two images");
  c.description = QStringLiteral(
      "Compares the tables of IMAGE_A and IMAGE_B, all or those named, and\n"
      "prints a line for each field that differs, as import prints a change:\n"
      "  enemies 3 Gato hp: 1000 -> 1200\n"
      "Bytes outside the tables are not compared.\n"
      "\n"
      "Exits 0 when no field differs and 1 when some do, as diff does.\n");
  c.operands = {QStringLiteral("IMAGE_A"), QStringLiteral("IMAGE_B")};
  c.optionalOperand = QStringLiteral("TABLE");
  c.optionalRepeats = true;
  c.run = RunDiff;
  return c;
}

}  // namespace varnel::tool
