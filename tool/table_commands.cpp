// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_commands.h"

#include "apply_changes.h"
#include "export_files.h"
#include "image_tables.h"
#include "json_writer.h"
#include "output_guard.h"
#include "patch_files.h"
#include "patch_view.h"
#include "quoted_name.h"
#include "recover_command.h"
#include "table_export.h"
#include "table_import.h"
#include "tool_streams.h"

#include <QDir>
#include <QFileInfo>

namespace varnel::tool {
namespace {

const QString kOutput = QStringLiteral("--output");
const QString kFormat = QStringLiteral("--format");
const QString kOffsets = QStringLiteral("--offsets");
const QString kTable = QStringLiteral("--table");
const QString kDryRun = QStringLiteral("--dry-run");
const QString kForce = QStringLiteral("--force");
const QString kQuiet = QStringLiteral("--quiet");
const QString kJson = QStringLiteral("--json");

// The sheets `names` name, in export order, or all of them when none is
// named; false, with a complaint, for a name that is no table.
bool SheetsNamed(const QStringList& names, ToolIo& io, const QString& command, QList<const Sheet*>& sheets) {
  bool known = true;
  for (const QString& name : names) {
    if (FindSheet(name)) continue;
    Complain(io, command,
             QStringLiteral("unknown table %1 (tables: %2)").arg(QuotedWord(name), SheetNames()));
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
  const QString& path = call.operands[operand];
  if (IsStandardStream(path)) {
    Complain(io, call.command, ImageNotFromStream());
    return false;
  }
  const Status status = image.read(path);
  if (!status.ok()) Complain(io, call.command, status.message());
  return status.ok();
}

// The values of every sheet, or false after naming each one the image is too short for.
// `offsets` adds each row's file offset in this image.
bool ReadValues(ToolIo& io, const QString& command, ImageTables& image, const QList<const Sheet*>& sheets,
                QList<SheetValues>& values, bool offsets = false) {
  bool whole = true;
  for (const Sheet* sheet : sheets) {
    const Result<const TableValues*> read = image.values(*sheet);
    if (!read.ok()) Complain(io, command, read.message());
    whole = whole && read.ok();
    values.append(
        {sheet, read.ok() ? *read : nullptr, offsets ? std::optional(image.file().header) : std::nullopt});
  }
  return whole;
}

void NoteRelease(ToolIo& io, const QString& command, const ImageTables& image) {
  if (const QString note = ReleaseNote(image.path(), image.header()); !note.isEmpty())
    Complain(io, command, note);
}

// What an export is to write, and where, once the words are checked.
struct ExportPlan {
  QList<const Sheet*> sheets;
  bool json = false;
  QString output;         // empty or "-" for standard output
  bool toFolder = false;  // CSV files named after their tables
  bool toStandardOutput() const { return output.isEmpty() || IsStandardStream(output); }
};

// Why the words given cannot make an export; empty when they can.
QString ExportRefusal(const ExportPlan& plan) {
  const QFileInfo target(plan.output);
  const qsizetype count = plan.sheets.size();
  if (!plan.json && count > 1 && plan.toStandardOutput()) {
    return QStringLiteral(
               "%1 tables make one CSV file each: give -o FOLDER, name one table, or use --format json")
        .arg(count);
  }
  if (plan.toFolder && target.exists() && !target.isDir()) {
    return QStringLiteral("%1 is a file; %2 tables make one CSV file each and need -o FOLDER")
        .arg(QuotedName(plan.output), QString::number(count));
  }
  if (plan.json && !plan.toStandardOutput() && target.isDir()) {
    return QStringLiteral("%1 is a folder; JSON goes to one file: give -o FILE").arg(QuotedName(plan.output));
  }
  return {};
}

bool PlanExport(const Invocation& call, ToolIo& io, ExportPlan& plan) {
  if (!SheetsNamed(call.operands.mid(1), io, call.command, plan.sheets)) return false;
  const QString format = call.has(kFormat) ? call.value(kFormat) : QStringLiteral("csv");
  if (format != u"csv" && format != u"json") {
    Complain(io, call.command, QStringLiteral("unknown format %1 (csv or json)").arg(QuotedWord(format)));
    return false;
  }
  plan.json = format == u"json";
  plan.output = call.value(kOutput);
  plan.toFolder =
      !plan.json && !plan.toStandardOutput() && (plan.sheets.size() > 1 || QFileInfo(plan.output).isDir());
  const QString refusal = ExportRefusal(plan);
  if (!refusal.isEmpty()) Complain(io, call.command, refusal);
  return refusal.isEmpty();
}

// The files an export writes: one, or one per table in the folder, which is
// made when missing.
bool ExportFiles(const ExportPlan& plan, const QList<SheetValues>& values, ToolIo& io, const QString& command,
                 TextFiles& files) {
  if (plan.json) {
    files.append({plan.output, SheetsJson(values)});
    return true;
  }
  if (!plan.toFolder) {
    files.append({plan.output, SheetCsv(values[0])});
    return true;
  }
  if (!QDir().mkpath(plan.output)) {
    Complain(io, command, QStringLiteral("cannot make the folder %1").arg(QuotedName(plan.output)));
    return false;
  }
  for (const SheetValues& table : values) {
    files.append({QDir(plan.output).filePath(table.sheet->name + QStringLiteral(".csv")), SheetCsv(table)});
  }
  return true;
}

// A slip of the keyboard must not turn the image, its backup or its
// journal into a CSV file, by name or through any link.
bool WritesOverImage(const TextFiles& files, const ImageTables& image, ToolIo& io, const QString& command) {
  for (const auto& [path, text] : files) {
    const QString refusal = OutputRefusal(path, image.path());
    if (refusal.isEmpty()) continue;
    Complain(io, command, refusal);
    return true;
  }
  return false;
}

int RunExport(const Invocation& call, ToolIo& io) {
  ExportPlan plan;
  if (!PlanExport(call, io, plan)) return kBadInput;
  ImageTables image;
  if (!ReadImage(call, 0, io, image)) return kBadInput;
  QList<SheetValues> values;
  if (!ReadValues(io, call.command, image, plan.sheets, values, call.has(kOffsets))) return kBadInput;
  NoteRelease(io, call.command, image);

  if (plan.toStandardOutput()) {
    io.out << (plan.json ? SheetsJson(values) : SheetCsv(values[0]));
    return kSuccess;
  }
  TextFiles files;
  if (!ExportFiles(plan, values, io, call.command, files) || WritesOverImage(files, image, io, call.command))
    return kBadInput;
  return WriteFiles(io, call.command, files) ? kSuccess : kBadInput;
}

// Every file's problem, then the closing line; false when there were any.
bool ReportProblems(ToolIo& io, const QString& command, const QStringList& problems) {
  if (problems.isEmpty()) return true;
  for (const QString& problem : problems) Complain(io, command, problem);
  Complain(io, command,
           QStringLiteral("nothing written (%1 %2)")
               .arg(problems.size())
               .arg(problems.size() == 1 ? "problem" : "problems"));
  return false;
}

int RunImport(const Invocation& call, ToolIo& io) {
  const Sheet* table = nullptr;
  if (call.has(kTable)) {
    table = FindSheet(call.value(kTable));
    if (!table) {
      Complain(
          io, call.command,
          QStringLiteral("unknown table %1 (tables: %2)").arg(QuotedWord(call.value(kTable)), SheetNames()));
      return kBadInput;
    }
  }
  const QString& path = call.operands[0];
  std::unique_ptr<OpenImage> target;
  if (!IsStandardStream(path) && !(target = OpenToWrite(io, call.command, path))) return kBadInput;
  ImageTables image;
  if (!ReadImage(call, 0, io, image)) return kBadInput;
  // No lock is held while the files are read: standard input may wait for
  // a hand or a pipe, and every editor may write meanwhile; the write
  // finds any field another program changed since.
  image.readAllAndClose();

  ImportReader reader(image, io.readInput);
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
  if (!ReportProblems(io, call.command, problems)) return kBadInput;

  std::optional<ImageChanges::KeptChecksum> checksum;
  if (!call.has(kDryRun)) {
    ImageChanges writes;
    for (const SheetEdit& edit : edits) writes.addTable(*edit.sheet->table, edit.loaded, edit.wanted);
    if (const Status status = ApplyChanges(*target, writes); !status.ok()) {
      Complain(io, call.command, status.message());
      return kBadInput;
    }
    checksum = writes.keptChecksum();
  }
  for (const SheetChange& change : changes) io.out << ChangeLine(change) << '\n';
  if (checksum) io.out << KeptChecksumLine(checksum->before, checksum->after) << '\n';
  return kSuccess;
}

// A change for diff --json: {"table": ..., "key": {...}, "row": ..., "field": ..., "before": ..., "after":
// ...}.
QString ChangeJson(const SheetChange& change) {
  const Sheet& sheet = *change.sheet;
  const SheetRow& row = sheet.rows[change.row];
  JsonMembers key;
  const QList<int> keyColumns = sheet.keyColumns();
  for (qsizetype k = 0; k < keyColumns.size(); ++k)
    key.append({sheet.columns[keyColumns[k]].name, JsonNumber(row.key[k])});
  return JsonObjectLine({{QStringLiteral("table"), JsonString(sheet.name)},
                         {QStringLiteral("key"), JsonObjectLine(key)},
                         {QStringLiteral("row"), JsonString(row.title)},
                         {QStringLiteral("field"), JsonString(sheet.columns[change.column].name)},
                         {QStringLiteral("before"), JsonNumber(change.before)},
                         {QStringLiteral("after"), JsonNumber(change.after)}});
}

// Every change between the two images' values of `sheets`, in table order.
QList<SheetChange> Differences(const QList<const Sheet*>& sheets, const QList<SheetValues>& before,
                               const QList<SheetValues>& after) {
  QList<SheetChange> changes;
  for (qsizetype t = 0; t < sheets.size(); ++t)
    changes += SheetChanges(*sheets[t], *before[t].values, *after[t].values);
  return changes;
}

// What diff prints after the table lines: for a patch, which kind of image
// its IPS offsets were read for; unless the sides are the same, what else
// changed; for a patch, its metadata.
void WriteNotes(ToolIo& io, const ByteReview& review, bool same, const PatchComparison* patch) {
  if (patch) {
    if (const QString offsets = IpsOffsetsLine(patch->patched); !offsets.isEmpty()) io.out << offsets << '\n';
  }
  if (!same) {
    for (const QString& line : ReviewLines(review)) io.out << line << '\n';
  }
  if (!patch) return;
  for (const QString& line : MetadataLines(patch->patched.metadata, patch->patched.metadataLeftOut))
    io.out << line << '\n';
}

// Whether the two sides hold the same: no field of the tables asked about
// and no byte outside every table differs.
bool Same(const QList<SheetChange>& changes, const ByteReview& review) {
  return changes.isEmpty() && !review.differs();
}

void WriteDifferences(const Invocation& call, ToolIo& io, const QList<SheetChange>& changes,
                      const ByteReview& review, const PatchComparison* patch) {
  if (call.has(kQuiet)) return;
  const bool same = Same(changes, review);
  if (!call.has(kJson)) {
    for (const SheetChange& change : changes) io.out << ChangeLine(change) << '\n';
    WriteNotes(io, review, same, patch);
    return;
  }
  QStringList items;
  for (const SheetChange& change : changes) items << ChangeJson(change);
  JsonMembers members{{QStringLiteral("image_a"), JsonString(call.operands[0])},
                      {QStringLiteral("image_b"), JsonString(call.operands[1])},
                      {QStringLiteral("same"), JsonBool(same)},
                      {QStringLiteral("changes"), JsonArrayBlock(items)}};
  members += ReviewJson(review);
  if (patch) {
    const QString& metadata = patch->patched.metadata;
    if (const QString offsets = IpsOffsetsWord(patch->patched); !offsets.isEmpty())
      members.append({QStringLiteral("ips_offsets"), JsonString(offsets)});
    members.append({QStringLiteral("bytes_outside_tables"), JsonNumber(review.outside.bytes)});
    members.append(
        {QStringLiteral("metadata"), metadata.isEmpty() ? QStringLiteral("null") : JsonString(metadata)});
    members.append({QStringLiteral("metadata_bytes_more"), JsonNumber(patch->patched.metadataLeftOut)});
  }
  io.out << JsonObjectBlock(members);
}

// Both sides of a diff, read whole: two image files, or an image and what a
// patch makes of it in memory; and what they differ in besides the tables.
bool ReadSides(const Invocation& call, ToolIo& io, DiffSecond second, ImageTables (&sides)[2],
               std::optional<PatchComparison>& patch, ByteReview& review) {
  const QString& other = call.operands[1];
  if (second == DiffSecond::Patch || (!IsStandardStream(other) && LooksLikePatchFile(other))) {
    const std::optional<ApplyOptions> options = IpsApplyOptions(io, call);
    if (!options) return false;
    patch = ComparePatch(io, call, *options);
    if (!patch) return false;
    review = patch->review;
    sides[0].take(call.operands[0], patch->image);
    sides[1].take(other, patch->patched.bytes);
    return true;
  }
  std::optional<QByteArray> a = ReadImageFile(io, call, 0);
  std::optional<QByteArray> b = ReadImageFile(io, call, 1);
  if (!a || !b) return false;
  review = ReviewBytes(*a, *b);
  sides[0].take(call.operands[0], std::move(*a));
  sides[1].take(other, std::move(*b));
  return true;
}

int RunDiff(const Invocation& call, ToolIo& io) { return CompareImages(call, io, DiffSecond::Detect); }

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

int CompareImages(const Invocation& call, ToolIo& io, DiffSecond second) {
  QList<const Sheet*> sheets;
  if (!SheetsNamed(call.operands.mid(2), io, call.command, sheets)) return kBadInput;
  ImageTables sides[2];
  std::optional<PatchComparison> patch;
  ByteReview review;
  if (!ReadSides(call, io, second, sides, patch, review)) return kBadInput;
  QList<SheetValues> before;
  QList<SheetValues> after;
  const bool wholeA = ReadValues(io, call.command, sides[0], sheets, before);
  const bool wholeB = ReadValues(io, call.command, sides[1], sheets, after);
  if (!wholeA || !wholeB) return kBadInput;
  if (!call.has(kQuiet)) {
    NoteRelease(io, call.command, sides[0]);
    if (!patch) NoteRelease(io, call.command, sides[1]);
  }
  const QList<SheetChange> changes = Differences(sheets, before, after);
  WriteDifferences(call, io, changes, review, patch ? &*patch : nullptr);
  return Same(changes, review) ? kSuccess : kDifferent;
}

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
      "goes to standard output (also with -o -) or to -o FILE; several need\n"
      "-o FOLDER and become <table>.csv there.\n"
      "\n"
      "JSON: one object with an array of row objects per table, empty reward\n"
      "cells as null, to standard output (also with -o -) or to -o FILE.\n"
      "\n"
      "--offsets adds a last column, offset: where the record that holds the\n"
      "row's first value starts in this file (0xC4900), header kind and all;\n"
      "import passes over it.\n"
      "\n"
      "Tables and columns:\n");
  c.descriptionTail = TableList;
  c.operands = {QStringLiteral("IMAGE")};
  c.optionalOperand = QStringLiteral("TABLE");
  c.optionalRepeats = true;
  c.options = {
      {kFormat, {}, QStringLiteral("csv|json"), QStringLiteral("csv (the default) or json")},
      {kOutput, QStringLiteral("-o"), QStringLiteral("FILE|FOLDER"),
       QStringLiteral("write there instead of to standard output ('-' is standard output)")},
      {kOffsets, {}, {}, QStringLiteral("add an offset column: each row's record as a file offset")},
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
      "IMAGE. A FILE of '-' is standard input; a pipe or /dev/stdin will do too.\n"
      "A JSON file names its tables; a CSV file's table is its file name\n"
      "(enemies.csv) unless --table says. Any subset of rows and columns will\n"
      "do (index,hp alone is a whole enemies file); name, page, location and\n"
      "item_name are ignored. CSV as a spreadsheet saves it is read: cells\n"
      "separated by commas, semicolons or tabs (as the header row has them),\n"
      "empty columns after the last title, numbers such as 0x4B0 or $4B0 in\n"
      "hex.\n"
      "\n"
      "Every cell of every file is checked first: known tables and columns,\n"
      "keys that exist and appear once, whole numbers within the editors'\n"
      "limits, reward cells empty exactly for enemies without a rewards record.\n"
      "When anything is wrong, every problem is listed as FILE:LINE:COLUMN:\n"
      "(the column in characters; FILE:LINE: and the table, key and field in\n"
      "JSON), nothing is written, and the exit status is 2.\n"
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
  c.summary = QStringLiteral("every table field two images differ in, or a patch changes");
  c.description = QStringLiteral(
      "Compares the tables of IMAGE_A and IMAGE_B, all or those named, and\n"
      "prints a line for each field that differs, as import prints a change:\n"
      "  enemies 3 Gato hp: 1000 -> 1200\n"
      "Then the rest of the images in the game's terms: the internal checksum\n"
      "when it changed (right when both words agree with the image's sum), and\n"
      "the bytes that differ outside the tables: the copier header, the\n"
      "internal header's fields, the 64 KiB banks of the rest ($C5 holds game\n"
      "byte 0x050000). A table edit that kept the checksum right reads:\n"
      "  internal checksum: 0x052E -> 0x057A (right)\n"
      "  0 bytes changed outside the tables\n"
      "and one that reaches further:\n"
      "  3 bytes changed outside the tables:\n"
      "    internal header: title\n"
      "    2 banks of code, graphics or text: $C5, $D0\n"
      "\n"
      "When IMAGE_B is a BPS or IPS patch, it is applied to IMAGE_A in memory\n"
      "(nothing is written) and the result compared: the same lines, for IPS\n"
      "after one that says which kind of image its offsets were read for, then\n"
      "the patch's metadata:\n"
      "  IPS offsets read as file offsets of a headered image (0x200 is game byte 0)\n"
      "A patch that does not fit IMAGE_A is refused as patch apply refuses it;\n"
      "patch show PATCH IMAGE --headered (or --headerless) reads an IPS patch\n"
      "made for the other kind of image.\n"
      "\n"
      "With --json it prints one object instead: image_a, image_b, same (true\n"
      "or false) and changes, an array of {table, key, row, field, before,\n"
      "after}, key holding the row's key columns ({\"index\": 3}); checksum\n"
      "{before, after, sum, right, right_before, changed} (null for an image\n"
      "too short); outside_tables {bytes, copier_header, internal_header,\n"
      "banks}; for a patch also ips_offsets (\"headered\" or \"headerless\",\n"
      "IPS only), bytes_outside_tables and metadata (null for none).\n"
      "\n"
      "Exits 0 when no byte differs (in the tables named, or outside every\n"
      "table; a checksum right on both sides follows the rest), 1 when some\n"
      "do and 2 on trouble, as diff does; --quiet prints nothing but the\n"
      "trouble.\n");
  c.operands = {QStringLiteral("IMAGE_A"), QStringLiteral("IMAGE_B")};
  c.optionalOperand = QStringLiteral("TABLE");
  c.optionalRepeats = true;
  c.options = {
      {kQuiet, QStringLiteral("-q"), {}, QStringLiteral("print nothing; the exit status tells")},
      {kJson, {}, {}, QStringLiteral("print the differences as JSON")},
  };
  c.run = RunDiff;
  return c;
}

}  // namespace varnel::tool
