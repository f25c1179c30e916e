// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// export, import and diff: what an export holds (checked against the record
// layer and the editors' own lists), what an import writes (exactly the
// edited fields, or nothing at all), and what diff tells.
#include "apply_changes.h"
#include "character_records.h"
#include "csv.h"
#include "enemy_records.h"
#include "image_helpers.h"
#include "image_journal.h"
#include "item_catalogue.h"
#include "item_strength.h"
#include "json_reader.h"
#include "kill_points.h"
#include "rom_header.h"
#include "shop_item_list.h"
#include "shop_load_save.h"
#include "synthetic_image.h"
#include "table_import.h"
#include "tool_run.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <array>
#include <cerrno>

#include <sys/wait.h>
#include <unistd.h>

using namespace varnel;
using namespace varnel::testing;
using namespace varnel::tool;

namespace {

// The subcommand name that every import run below passes; the export and diff runs spell their own
// names out.
const QString kImport = QStringLiteral("import");

// A CSV file as the test reads it, independently of the tool: cells split at
// commas outside double quotes, a doubled quote inside them.
struct Csv {
  // Header cells in file order. cell() finds a column's position here, so any column looked up
  // must be in the header.
  QStringList header;
  // One list of cells for each data line, in file order; row indexes in cell() and find() count
  // from the first line after the header.
  QList<QStringList> rows;

  // The cell sits at the column's header position, so the row must reach at least that far.
  QString cell(qsizetype row, const QString& column) const { return rows[row][header.indexOf(column)]; }
  // The row whose cells in the given columns hold the given texts: {"shop=2", "slot=3"}.
  qsizetype find(const QStringList& match) const {
    // Returns the first row that matches. With an empty match list `all` stays true, so row 0 is
    // returned: this is how the money table's only row is found with QStringList{}.
    for (qsizetype r = 0; r < rows.size(); ++r) {
      bool all = true;
      // Each pair splits at its first '=': "shop=2" compares the cell in column "shop" with the
      // text "2". Any text after a second '=' stays part of the value.
      for (const QString& pair : match)
        all = all && cell(r, pair.section(u'=', 0, 0)) == pair.section(u'=', 1);
      if (all) return r;
    }
    // No row matched, or the table has no rows.
    return -1;
  }
};

// Starts with one empty cell, so an empty line gives one empty cell and a trailing comma gives a
// last empty cell. Trace of a,"b,""c""": the cells are "a" and b,"c"; the comma inside the quotes
// stays and the doubled quote becomes one.
QStringList SplitCsvLine(const QString& line) {
  QStringList cells{QString()};
  bool quoted = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    const QChar c = line[i];
    // A doubled quote is tested before the plain toggle. Inside a quoted cell "" therefore adds
    // one quote and keeps the cell quoted; outside quotes, two quotes just toggle twice.
    if (quoted && c == u'"' && i + 1 < line.size() && line[i + 1] == u'"') {
      cells.back() += u'"';
      ++i;
    } else if (c == u'"') {
      // Quote characters are never added to a cell; they only switch whether a comma splits.
      quoted = !quoted;
    } else if (c == u',' && !quoted) {
      cells.append(QString());
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

// Expects at least a header line. Lines split at LF only, so a CR would stay at the end of each
// line's last cell.
Csv ParseExport(const QString& text) {
  Csv csv;
  QStringList lines = text.split(u'\n');
  // An export ends with a line end, which leaves one empty string after the split; dropping it
  // keeps that string from turning into a row with one empty cell.
  if (lines.back().isEmpty()) lines.removeLast();
  csv.header = SplitCsvLine(lines.takeFirst());
  for (const QString& line : lines) csv.rows.append(SplitCsvLine(line));
  return csv;
}

// Writes a table the way the spreadsheet-style edits below need it: a cell is quoted only when it
// holds a comma, with its quotes doubled, and every line ends in LF. Example: 65,000,000 B.C. is
// written as "65,000,000 B.C.".
QString WriteCsv(const Csv& csv) {
  const auto line = [](const QStringList& cells) {
    QStringList quoted;
    for (const QString& cell : cells)
      quoted << (cell.contains(u',') ? u'"' + QString(cell).replace(u'"', QStringLiteral("\"\"")) + u'"'
                                     : cell);
    return quoted.join(u',') + u'\n';
  };
  // The header goes first, quoted by the same rule as the data rows.
  QString text = line(csv.header);
  for (const QStringList& row : csv.rows) text += line(row);
  return text;
}

// A file that cannot be opened reads as an empty string, so a missing export file fails the later
// comparison instead of stopping the run.
QString ReadText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The same rule as ReadText, but the bytes are kept as they are so that image and backup contents
// compare exactly.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A short write counts as a failure too. qFatal ends the whole test run, because no test can go on
// without its input file.
void WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
    qFatal("cannot write %s", qPrintable(path));
}

// Exports one table to standard output and parses it. A failed export stops the run and prints the
// tool's standard error, since every caller needs the parsed table.
Csv ExportedCsv(const SyntheticImage& image, const QString& table) {
  const Outcome o = Run({QStringLiteral("export"), image.path(), table});
  if (o.code != 0) qFatal("export failed: %s", qPrintable(o.err));
  return ParseExport(o.out);
}

// The columns of each table, in order, as users' spreadsheets expect them.
QStringList Columns(const QString& table) {
  // Built once, on the first call. An unknown table name yields a list with one empty column.
  static const QMap<QString, QString> columns = {
      {QStringLiteral("enemies"),
       QStringLiteral("index,name,page,hp,speed,hostile,offense,defense,lightning,shadow,water,fire,evade,"
                      "ending,exp,money,item,charm,tech")},
      {QStringLiteral("characters"),
       QStringLiteral(
           "index,name,hp,hp_max,mp,mp_max,power,stamina,speed,magic,hit,evade,mag_def,level,helmet,"
           "armor,weapon,item")},
      {QStringLiteral("money"), QStringLiteral("money")},
      {QStringLiteral("strength"), QStringLiteral("index,name,strength")},
      {QStringLiteral("shops"), QStringLiteral("shop,location,slot,item,item_name")},
  };
  return columns.value(table).split(u',');
}

// The same five names, in the same order, as the tool's own table list in its messages; import and
// diff also report changes in this order.
const QStringList kTables = {"enemies", "characters", "money", "strength", "shops"};

// A refused import: exit 2, nothing on standard output, these problems and
// the closing line on standard error, and not one byte written.
void VerifyNothingWritten(const Outcome& o, const SyntheticImage& image, const QStringList& problems) {
  // Exit code 2 means refused, for export, import and diff alike in these tests.
  QCOMPARE(o.code, 2);
  QVERIFY2(o.out.isEmpty(), qPrintable(o.out));
  QStringList expected;
  // Each problem carries the prefix the tool puts on every line it writes to standard error.
  for (const QString& problem : problems) expected << QStringLiteral("varnel-tool import: ") + problem;
  // The count picks the noun: one problem gives "(1 problem)", two give "(2 problems)".
  expected << QStringLiteral("varnel-tool import: nothing written (%1 %2)")
                  .arg(problems.size())
                  .arg(problems.size() == 1 ? "problem" : "problems");
  QCOMPARE(o.errLines(), expected);
  // Comparing with original() proves that no byte changed. A failing QCOMPARE here returns from
  // this helper only, so the calling test's later checks still run.
  QCOMPARE(image.contents(), image.original());
}

// Runs varnel-tool with `arguments` in a child process as the user
// "nobody", for what root is never refused; its outcome comes back through
// a pipe.
Outcome RunAsNobody(const QStringList& arguments) {
  // Index 0 is the read end, which the parent keeps; index 1 is the write end, which the child
  // keeps. If the pipe cannot be made, a default Outcome comes back, and no caller's checks accept
  // it.
  std::array<int, 2> pipe{};
  if (::pipe(pipe.data()) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe[0]);
    // The group is dropped before the user, because once the process is no longer root it may not
    // change its group. Any failure ends the child with 99, so the parent returns a default
    // Outcome instead of results gathered as root.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(99);
    const Outcome o = Run(arguments);
    // The code, standard output and standard error are joined by NUL bytes, so the parent gets
    // exactly three parts as long as neither stream holds a NUL. Example: code 2, no output and
    // the error "x" are sent as "2\0\0x", which splits into "2", "" and "x".
    const QByteArray report = QByteArray::number(o.code) + '\0' + o.out.toUtf8() + '\0' + o.err.toUtf8();
    // write may take only part of the buffer, so the loop goes on from where it stopped; a failed
    // or zero-length write ends the child with 98.
    for (qsizetype done = 0; done < report.size();) {
      const ssize_t n = ::write(pipe[1], report.constData() + done, std::size_t(report.size() - done));
      if (n <= 0) ::_exit(98);
      done += n;
    }
    ::_exit(0);
  }
  ::close(pipe[1]);
  QByteArray report;
  std::array<char, 4096> chunk{};
  // Reads until end of file, which comes once the child has closed its end by exiting.
  for (ssize_t n = 0; (n = ::read(pipe[0], chunk.data(), chunk.size())) > 0;) report.append(chunk.data(), n);
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  const QList<QByteArray> parts = report.split('\0');
  // Any other exit (99, 98 or a signal) or a report that does not split into three parts gives the
  // default Outcome.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || parts.size() != 3) return {};
  return {parts[0].toInt(), QString::fromUtf8(parts[1]), QString::fromUtf8(parts[2])};
}

// Japan instead of North America in the internal header.
void MakeJapanese(SyntheticImage& image) {
  image.poke(0x101C0 + 0x19, QByteArray(1, '\0'));
  // rebase makes the poked image the new original(), so later checks that nothing was written
  // compare against this image and not against the untouched one.
  image.rebase();
}

}  // namespace

// Each private slot is one QtTest test; a slot with a _data twin runs once for each row added
// there and reads that row with QFETCH.
class TestToolTables : public QObject {
  Q_OBJECT

 private slots:
  // --- export

  void exportEqualsWhatTheEditorsShow_data() {
    QTest::addColumn<bool>("headerless");
    QTest::newRow("copier header") << false;
    QTest::newRow("headerless") << true;
  }
  // Exports every table into a temporary folder and checks each cell against what the editors, the
  // item catalogue and the shop loader give for the same image.
  void exportEqualsWhatTheEditorsShow() {
    QFETCH(bool, headerless);
    SyntheticImage headered;
    // The headerless copy is made from the headered image and owned here; `image` refers to
    // whichever of the two this row uses.
    const std::unique_ptr<SyntheticImage> copy = headerless ? HeaderlessCopy(headered) : nullptr;
    const SyntheticImage& image = headerless ? *copy : headered;
    // ItemStrengthOffset gives offsets in the file with a copier header; without the header the
    // same byte sits 0x200 earlier.
    const qint64 shift = headerless ? 0x200 : 0;
    const QTemporaryDir out;
    // With no table named, -o names a folder and every table gets its own file there.
    const Outcome o = Run({QStringLiteral("export"), image.path(), QStringLiteral("-o"), out.path()});
    QCOMPARE(o.code, 0);
    QVERIFY(o.out.isEmpty());
    QVERIFY2(o.err.isEmpty(), qPrintable(o.err));
    // Export only reads, so the image stays the same byte for byte.
    QCOMPARE(image.contents(), image.original());
    QMap<QString, Csv> sheets;
    for (const QString& table : kTables) {
      // Each table is read back from the file named after it.
      sheets[table] = ParseExport(ReadText(out.filePath(table + QStringLiteral(".csv"))));
      QCOMPARE(sheets[table].header, Columns(table));
    }

    // Enemies: the enemy editor's fields, empty where it disables them.
    RecordEditor enemies = MakeEnemyTables();
    // The editor loads from the same image the export read, so any difference comes from the
    // export.
    QVERIFY(enemies.loadAll(image.opened()).ok());
    const Csv& e = sheets[QStringLiteral("enemies")];
    QCOMPARE(e.rows.size(), kEnemyCount);
    for (int entry = 0; entry < kEnemyCount; ++entry) {
      QCOMPARE(e.cell(entry, QStringLiteral("index")), QString::number(entry));
      QCOMPARE(e.cell(entry, QStringLiteral("name")), QString::fromLatin1(RosterEntry(entry).name));
      QCOMPARE(e.cell(entry, QStringLiteral("page")),
               QString::fromLatin1(EraPageCaption(RosterEntry(entry).page)));
      // The texts are taken first. setCurrentEntry must come before fieldStart, because the answer
      // of fieldStart depends on which entry is current.
      const QStringList shown = enemies.textsFor(entry);
      enemies.setCurrentEntry(entry);
      for (int f = 0; f < enemies.fieldCount(); ++f) {
        const QString id = QString::fromLatin1(enemies.field(f).id);
        // A field the editor disables for this entry must export as an empty cell, not as the
        // bytes stored there.
        QCOMPARE(e.cell(entry, id), enemies.fieldStart(f) ? shown[f] : QString());
      }
    }
    QCOMPARE(e.cell(8, QStringLiteral("exp")), QString());  // Tank Head has no rewards record

    // Characters and money: the character editor's fields, SPEED as shown.
    RecordEditor party = MakeCharacterTables();
    QVERIFY(party.loadAll(image.opened()).ok());
    const Csv& c = sheets[QStringLiteral("characters")];
    QCOMPARE(c.rows.size(), kCharacterCount);
    for (int character = 0; character < kCharacterCount; ++character) {
      QCOMPARE(c.cell(character, QStringLiteral("name")), QString::fromLatin1(CharacterName(character)));
      const QStringList shown = party.textsFor(character);
      for (int f = 0; f < party.fieldCount(); ++f) {
        const QString id = QString::fromLatin1(party.field(f).id);
        // The money field sits in the character editor but has its own one-row table, so it is
        // compared there, once for each character.
        if (id == u"money")
          QCOMPARE(sheets[QStringLiteral("money")].rows, QList<QStringList>{QStringList{shown[f]}});
        else
          QCOMPARE(c.cell(character, id), shown[f]);
      }
    }

    // Strength: the byte the item strength dialog offers, the name its list shows.
    const Csv& s = sheets[QStringLiteral("strength")];
    // One row for each strength item, in id order.
    QCOMPARE(s.rows.size(), kStrengthItemCount);
    for (int id = 0; id < kStrengthItemCount; ++id) {
      QCOMPARE(s.cell(id, QStringLiteral("index")), QString::number(id));
      QCOMPARE(s.cell(id, QStringLiteral("strength")),
               QString::number(image.byteAt(ItemStrengthOffset(id) - shift)));
      // The catalogue holds each entry as a three-digit zero-padded id, " = " and the name: id 5
      // becomes "005 = " followed by the exported name. Both sides are trimmed, so padding at
      // either end does not count.
      QCOMPARE((QStringLiteral("%1 = ").arg(id, 3, 10, QLatin1Char('0')) + s.cell(id, QStringLiteral("name")))
                   .trimmed(),
               QString::fromLatin1(ItemCatalogue[std::size_t(id)]).trimmed());
    }

    // Shops: the bytes Quillop loads, the names its lists show.
    const Csv& shops = sheets[QStringLiteral("shops")];
    // Names indexed by item number; value() gives an empty name for a number past the end of the
    // list.
    const QStringList names = ShopItemNames();
    qsizetype row = 0;
    // Shops are numbered from 1 and the export lists their slots shop by shop, so `row` walks the
    // export in the same order.
    for (int shop = 1; shop <= kShopCount; ++shop) {
      ShopSlots items;
      // LoadShop reads the shop's slots, and TakeValue moves them into `items`; the status must be
      // ok.
      QVERIFY(TakeValue(LoadShop(image.opened(), shop), items).ok());
      for (std::size_t slot = 0; slot < items.size(); ++slot, ++row) {
        // Slots are shown counted from 1: the first slot, index 0, exports as slot 1.
        QCOMPARE(shops.rows[row],
                 (QStringList{QString::number(shop), FindShop(shop)->captionText(), QString::number(slot + 1),
                              QString::number(items[slot]), names.value(items[slot])}));
      }
    }
    // Every export row was matched, so nothing follows the last shop's slots.
    QCOMPARE(row, shops.rows.size());
  }

  void jsonHoldsWhatCsvHolds() {
    SyntheticImage image;
    const Outcome o =
        Run({QStringLiteral("export"), image.path(), QStringLiteral("--format"), QStringLiteral("json")});
    QCOMPARE(o.code, 0);
    QVERIFY(o.err.isEmpty());
    // One row a line, columns in order, so a text diff of two exports reads well.
    QVERIFY(o.out.contains(
        QStringLiteral("\n    {\"index\": 0, \"name\": \"Hetake\", \"page\": \"1000 A.D.\", \"hp\": ")));
    QJsonParseError error{};
    const QJsonObject tables = QJsonDocument::fromJson(o.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // The keys are the table names: one per table and no others.
    QCOMPARE(tables.keys().size(), kTables.size());
    for (const QString& table : kTables) {
      // Each table is exported again as CSV, which serves as the reference for the JSON values.
      const Csv csv = ExportedCsv(image, table);
      const QJsonArray rows = tables.value(table).toArray();
      QCOMPARE(rows.size(), csv.rows.size());
      for (qsizetype r = 0; r < rows.size(); ++r) {
        const QJsonObject row = rows[r].toObject();
        // A row object holds every column, nulls included, so it has as many members as the header
        // has cells.
        QCOMPARE(row.size(), csv.header.size());
        for (const QString& column : csv.header) {
          const QJsonValue value = row.value(column);
          // Numbers compare as whole numbers and strings as their text; a null turns into an empty
          // string.
          const QString text = value.isDouble() ? QString::number(value.toInteger()) : value.toString();
          QCOMPARE(text, csv.cell(r, column));
          // An empty CSV cell must be JSON null unless the JSON holds an empty string there, and a
          // null must never stand for a cell that has text.
          QCOMPARE(value.isNull(), csv.cell(r, column).isEmpty() && !value.isString());
        }
      }
    }
    // The same enemy row 8 whose exp cell the CSV leaves empty holds null in JSON.
    QCOMPARE(tables.value(QStringLiteral("enemies")).toArray()[8].toObject().value(QStringLiteral("exp")),
             QJsonValue(QJsonValue::Null));
  }

  void exportWritesWhereItIsTold() {
    SyntheticImage image;
    const QTemporaryDir dir;
    // One table to a file, or into a folder under its own name.
    const QString file = dir.filePath(QStringLiteral("party.csv"));
    // One named table with -o and a file path writes that file, and its text equals the export to
    // standard output.
    Outcome o = Run(
        {QStringLiteral("export"), image.path(), QStringLiteral("characters"), QStringLiteral("-o"), file});
    QCOMPARE(o.code, 0);
    QCOMPARE(ReadText(file), Run({QStringLiteral("export"), image.path(), QStringLiteral("characters")}).out);
    // --output is the long form; an existing folder gets the table under its own name.
    o = Run({QStringLiteral("export"), image.path(), QStringLiteral("money"), QStringLiteral("--output"),
             dir.path()});
    QCOMPARE(o.code, 0);
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("money.csv"))));
    // Several tables into a folder made for them, named tables in export order.
    const QString folder = dir.filePath(QStringLiteral("new/tables"));
    o = Run({QStringLiteral("export"), image.path(), QStringLiteral("shops"), QStringLiteral("enemies"),
             QStringLiteral("-o"), folder});
    QCOMPARE(o.code, 0);
    // entryList sorts by name, so the order given on the command line does not matter for this
    // check; only the two named tables are written.
    QCOMPARE(QDir(folder).entryList(QDir::Files), (QStringList{"enemies.csv", "shops.csv"}));
    // JSON of named tables to a file.
    const QString json = dir.filePath(QStringLiteral("t.json"));
    o = Run({QStringLiteral("export"), image.path(), QStringLiteral("money"), QStringLiteral("strength"),
             QStringLiteral("--format=json"), QStringLiteral("-o") + json});
    QCOMPARE(o.code, 0);
    // QJsonObject returns its keys sorted; only the two named tables are in the file.
    QCOMPARE(QJsonDocument::fromJson(ReadText(json).toUtf8()).object().keys(),
             (QStringList{"money", "strength"}));
    // None of these exports touched the image.
    QCOMPARE(image.contents(), image.original());
  }

  void exportRefuses_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line");
    // Each row holds the arguments that follow the image path and the one line the export must
    // print; @IMAGE and @FOLDER are replaced by the real paths.
    QTest::newRow("unknown table")
        << QStringList{"enemy"}
        << "unknown table 'enemy' (tables: enemies, characters, money, strength, shops)";
    QTest::newRow("unknown format") << QStringList{"--format", "xml"} << "unknown format 'xml' (csv or json)";
    // The number in the message is how many tables were asked for: two named here, all five in the
    // next row, where none is named.
    QTest::newRow("several tables, no folder")
        << QStringList{"enemies", "shops"}
        << "2 tables make one CSV file each: give -o FOLDER, name one table, or use --format json";
    QTest::newRow("all tables, no folder")
        << QStringList{}
        << "5 tables make one CSV file each: give -o FOLDER, name one table, or use --format json";
    QTest::newRow("several tables to a file")
        << QStringList{"-o", "@IMAGE"}
        << "\"@IMAGE\" is a file; 5 tables make one CSV file each and need -o FOLDER";
    // Even a single table must not be written over the image it is read from.
    QTest::newRow("over the image") << QStringList{"money", "-o", "@IMAGE"}
                                    << "\"@IMAGE\" is the image itself; give -o another file";
    // "-" is standard output, which takes one CSV table only.
    QTest::newRow("several tables to standard output")
        << QStringList{"shops", "money", "-o", "-"}
        << "2 tables make one CSV file each: give -o FOLDER, name one table, or use --format json";
    QTest::newRow("JSON to a folder") << QStringList{"--format", "json", "-o", "@FOLDER"}
                                      << "\"@FOLDER\" is a folder; JSON goes to one file: give -o FILE";
  }
  void exportRefuses() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    SyntheticImage image;
    // The paths are filled into both the arguments and the expected line, since the temporary
    // folder differs on each run.
    arguments.replaceInStrings(QStringLiteral("@IMAGE"), image.path());
    arguments.replaceInStrings(QStringLiteral("@FOLDER"), image.folder());
    const Outcome o = Run(QStringList{"export", image.path()} + arguments);
    QCOMPARE(o.code, 2);
    QVERIFY(o.out.isEmpty());
    line.replace(QStringLiteral("@IMAGE"), image.path()).replace(QStringLiteral("@FOLDER"), image.folder());
    QCOMPARE(o.errLines(), QStringList{QStringLiteral("varnel-tool export: ") + line});
    // The folder still holds only the image, so a refusal creates no file, empty or not.
    QCOMPARE(QDir(image.folder()).entryList(QDir::Files), QStringList{"game.SMC"});
    QCOMPARE(image.contents(), image.original());
  }

  // "-o -" is standard output, for CSV and JSON alike; no file is made.
  void exportToStandardOutput() {
    SyntheticImage image;
    // First a single CSV table, then two tables as JSON, the one form in which several tables go
    // to standard output.
    for (const QStringList& tables :
         {QStringList{"money"}, QStringList{"money", "shops", "--format", "json"}}) {
      const QStringList command = QStringList{"export", image.path()} + tables;
      const Outcome plain = Run(command);
      QCOMPARE(plain.code, 0);
      const Outcome dashed = Run(command + QStringList{"-o", "-"});
      QCOMPARE(dashed.code, 0);
      QVERIFY(dashed.err.isEmpty());
      // The same text, byte for byte, as with no -o.
      QCOMPARE(dashed.out, plain.out);
    }
    // Neither run created a file named "-" or any other file.
    QCOMPARE(QDir(image.folder()).entryList(QDir::Files), QStringList{"game.SMC"});
  }

  // --offsets: each row's record as a file offset of the image exported,
  // the last column, and the same offsets 0x200 lower without a header.
  void exportOffsets_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("row");    // how the row begins
    QTest::addColumn<qint64>("offset");  // with a copier header
    // Each row is found by its leading text and by the offset, in the tool's hex form, at its end.
    // The HP edit test writes at this same offset 0xC561E.
    QTest::newRow("an enemy's stats") << "enemies"
                                      << "3,Gato," << qint64(0xC561E);
    // The character's block starts 10 bytes before 0xC025D, the byte the SPEED edit test writes.
    QTest::newRow("a character's block") << "characters"
                                         << "1,Marle," << qint64(0xC025D - 10);
    // The money table has no key columns, so an empty prefix matches its one line.
    QTest::newRow("the money") << "money"
                               << "" << qint64(0x1B02A8);
    QTest::newRow("an item's strength") << "strength"
                                        << "5,Red Katana," << qint64(0xC047B);
    QTest::newRow("a shop slot") << "shops"
                                 << "2," << qint64(0xC2EA2);
  }
  void exportOffsets() {
    QFETCH(QString, table);
    QFETCH(QString, row);
    QFETCH(qint64, offset);
    // Each row runs twice: on an image with a copier header and on one without.
    for (const qint64 size : {kSyntheticImageSize, kHeaderlessImageSize}) {
      SyntheticImage image(size);
      const Outcome o = Run({QStringLiteral("export"), image.path(), table, QStringLiteral("--offsets")});
      QCOMPARE(o.code, 0);
      const QStringList lines = o.outLines();
      // The offset column comes after all of the table's own columns.
      QVERIFY(lines[0].endsWith(QStringLiteral(",offset")));
      // The headerless image is shorter by the header, so every offset is lower by the size
      // difference: for the enemy row, 0xC561E minus (kSyntheticImageSize - kHeaderlessImageSize).
      const QString shown = HexNumber(offset - (kSyntheticImageSize - size));
      QStringList found;
      for (const QString& line : lines.mid(1)) {
        if (line.startsWith(row) && line.endsWith(u',' + shown)) found << line;
      }
      // On failure, the first 2000 characters of the export are shown.
      QVERIFY2(!found.isEmpty(), qPrintable(o.out.left(2000)));
    }
  }

  // An export with offsets imports as no change at all, CSV and JSON: the
  // column is passed over.
  void exportWithOffsetsImportsAsIs_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("CSV") << "csv";
    QTest::newRow("JSON") << "json";
  }
  void exportWithOffsetsImportsAsIs() {
    QFETCH(QString, format);
    SyntheticImage image;
    const QString folder = image.folder() + QStringLiteral("/tables");
    // CSV goes into a folder with one file per table; JSON goes into one file.
    const QString out = format == u"json" ? image.folder() + QStringLiteral("/all.json") : folder;
    QCOMPARE(Run({QStringLiteral("export"), image.path(), QStringLiteral("--offsets"),
                  QStringLiteral("--format"), format, QStringLiteral("-o"), out})
                 .code,
             0);
    QStringList files{out};
    if (format == u"csv") {
      files.clear();
      // Every file in the folder is passed, and there must be one for each sheet.
      for (const QString& name : QDir(folder).entryList(QDir::Files)) files << folder + u'/' + name;
      QCOMPARE(files.size(), Sheets().size());
    }
    const Outcome o =
        Run(QStringList{kImport, image.path()} + files + QStringList{QStringLiteral("--dry-run")});
    QCOMPARE(o.code, 0);
    QVERIFY2(o.err.isEmpty(), qPrintable(o.err));
    QVERIFY2(o.out.isEmpty(), qPrintable(o.out));
    QCOMPARE(image.contents(), image.original());
  }

  void exportWritesAllFilesOrNone() {
    SyntheticImage image;
    const QTemporaryDir dir;
    // A folder stands under a file name the export needs, so that one file cannot be written.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("money.csv")));
    // An older file the export would replace; it must survive the refused run unchanged.
    WriteBytes(dir.filePath(QStringLiteral("enemies.csv")), "old\n");
    const Outcome o = Run({QStringLiteral("export"), image.path(), QStringLiteral("-o"), dir.path()});
    QCOMPARE(o.code, 2);
    // The one problem is named, and nothing else is printed.
    QCOMPARE(o.errLines(),
             QStringList{QStringLiteral("varnel-tool export: cannot write \"%1\": it is not a regular file")
                             .arg(dir.filePath(QStringLiteral("money.csv")))});
    // Only the two entries made here, hidden ones included, so no half-written or temporary file
    // is left.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"enemies.csv", "money.csv"}));
    QCOMPARE(ReadText(dir.filePath(QStringLiteral("enemies.csv"))), QStringLiteral("old\n"));
    // A file replaced keeps its permissions, and nothing is left beside it.
    QVERIFY(QDir(dir.path()).rmdir(QStringLiteral("money.csv")));
    const QString enemies = dir.filePath(QStringLiteral("enemies.csv"));
    // Owner read and write only, to see that the replaced file keeps them.
    QFile::setPermissions(enemies, QFile::ReadOwner | QFile::WriteOwner);
    const QFile::Permissions kept = QFile::permissions(enemies);
    QCOMPARE(Run({QStringLiteral("export"), image.path(), QStringLiteral("-o"), dir.path()}).code, 0);
    // Five tables give five files, with no hidden leftovers.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 5);
    QCOMPARE(QFile::permissions(enemies), kept);
    QVERIFY(ReadText(dir.filePath(QStringLiteral("enemies.csv"))).startsWith(QStringLiteral("index,name,")));
  }

  void aShortImageHasOnlySomeTables() {
    // Shorter than the money table's end; the export checks each requested table against the image
    // size.
    SyntheticImage image(0xD0200);  // reaches past the enemies, not the money
    Outcome o = Run({QStringLiteral("export"), image.path(), QStringLiteral("enemies")});
    QCOMPARE(o.code, 0);
    // enemies fits, but asking for money too refuses the whole export, not only the money part.
    o = Run({QStringLiteral("export"), image.path(), QStringLiteral("enemies"), QStringLiteral("money"),
             QStringLiteral("--format"), QStringLiteral("json")});
    QCOMPARE(o.code, 2);
    QVERIFY(o.out.isEmpty());
    // The money table ends at 0x1B02AA, past the image's 0xD0200 bytes.
    const QString tooShort = QStringLiteral(
        "\"%1\" is too short for the %2 table: it holds 0xD0200 bytes, and the table reaches 0x1B02AA");
    QCOMPARE(o.errLines(),
             QStringList{QStringLiteral("varnel-tool export: ") + tooShort.arg(image.path(), "money")});
    // A valid money edit, which the image is still too short to take.
    WriteBytes(image.folder() + QStringLiteral("/m.csv"), "money\n5\n");
    // The import prefixes the problem with the edit file's path.
    VerifyNothingWritten(Run({kImport, image.path(), image.folder() + QStringLiteral("/m.csv"),
                              QStringLiteral("--table=money")}),
                         image,
                         {image.folder() + QStringLiteral("/m.csv: ") + tooShort.arg(image.path(), "money")});
  }

  // --- import

  void roundTripWritesNoByte_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("headerless");
    QTest::newRow("csv") << "csv" << false;
    QTest::newRow("json") << "json" << false;
    QTest::newRow("csv, headerless") << "csv" << true;
  }
  void roundTripWritesNoByte() {
    QFETCH(QString, format);
    QFETCH(bool, headerless);
    SyntheticImage headered;  // its MP words are beyond the editors' limit: no error either
    const std::unique_ptr<SyntheticImage> copy = headerless ? HeaderlessCopy(headered) : nullptr;
    const SyntheticImage& image = headerless ? *copy : headered;
    const QTemporaryDir dir;
    // CSV goes into the folder and JSON into one file in it; either way every file in the folder
    // is imported afterwards.
    const QString target = format == u"csv" ? dir.path() : dir.filePath(QStringLiteral("all.json"));
    QCOMPARE(Run({QStringLiteral("export"), image.path(), QStringLiteral("--format"), format,
                  QStringLiteral("-o"), target})
                 .code,
             0);
    QStringList files;
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) files << dir.filePath(name);
    // A real import without --dry-run: unchanged values print nothing and write nothing, not even
    // a checksum line.
    const Outcome o = Run(QStringList{kImport, image.path()} + files);
    QCOMPARE(o.code, 0);
    QVERIFY(o.out.isEmpty());
    QVERIFY2(o.err.isEmpty(), qPrintable(o.err));
    QCOMPARE(image.contents(), image.original());
  }

  void oneEditedCellWritesExactlyItsField_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<qint64>("offset");  // in the file with a copier header
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("named");  // the change line up to the values
    // 4608 is 0x1200, stored low byte first as 00 12 at 0xC561E and 0xC561F.
    QTest::newRow("enemy HP") << "csv"
                              << "enemies" << QStringList{"index=3"} << "hp"
                              << "4608" << qint64(0xC561E) << QByteArray("\x00\x12", 2)
                              << "enemies 3 Gato hp";
    QTest::newRow("enemy reward, rewards record 63")
        << "json"
        << "enemies" << QStringList{"index=5"} << "exp"
        << "4608" << qint64(0xC61B9) << QByteArray("\x00\x12", 2) << "enemies 5 Blue Shield exp";
    // The shown value 1 is stored as the byte 0.
    QTest::newRow("character SPEED as shown")
        << "csv"
        << "characters" << QStringList{"index=1"} << "speed"
        << "1" << qint64(0xC025D) << QByteArray(1, '\0') << "characters 1 Marle speed";
    // A two-byte word set to 0; the synthetic image holds values past the editors' limit here,
    // which only matters once a value is given.
    QTest::newRow("character MP MAX word")
        << "json"
        << "characters" << QStringList{"index=6"} << "mp_max"
        << "0" << qint64(0xC03E9) << QByteArray(2, '\0') << "characters 6 Magus mp_max";
    // money has no key columns, so the empty match selects its one row.
    QTest::newRow("money") << "csv"
                           << "money" << QStringList{} << "money"
                           << "4608" << qint64(0x1B02A8) << QByteArray("\x00\x12", 2) << "money money";
    // Strength is written as one byte, whichever table the item's row comes from; rows 5 and 100
    // cover the two tables the row names mention.
    QTest::newRow("strength, five-byte table")
        << "csv"
        << "strength" << QStringList{"index=5"} << "strength"
        << "0" << qint64(0xC047B) << QByteArray(1, '\0') << "strength 5 Red Katana strength";
    QTest::newRow("strength, three-byte table")
        << "json"
        << "strength" << QStringList{"index=100"} << "strength"
        << "0" << qint64(0xC069C) << QByteArray(1, '\0') << "strength 100 Mist Robe strength";
    // Two key columns select the row: the third slot of shop 2, counted from 1.
    QTest::newRow("shop slot") << "csv"
                               << "shops" << QStringList{"shop=2", "slot=3"} << "item"
                               << "0" << qint64(0xC2EA2) << QByteArray(1, '\0') << "shops 2 slot 3 item";
  }
  void oneEditedCellWritesExactlyItsField() {
    QFETCH(QString, format);
    QFETCH(QString, table);
    QFETCH(QStringList, row);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(qint64, offset);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, named);
    SyntheticImage image;
    const QTemporaryDir dir;

    // Edited as in a spreadsheet: the whole export, one cell changed.
    Csv csv = ExportedCsv(image, table);
    // find must succeed; a row missing from the export fails here.
    const qsizetype r = csv.find(row);
    QVERIFY(r >= 0);
    // The text before the edit, which the change line shows on the left of the arrow.
    const QString old = csv.cell(r, column);
    QString file;
    if (format == u"csv") {
      // The one cell is changed, then the whole table is written back as a spreadsheet would save
      // it.
      csv.rows[r][csv.header.indexOf(column)] = value;
      file = dir.filePath(table + QStringLiteral(".csv"));
      WriteBytes(file, WriteCsv(csv).toUtf8());
    } else {
      // The whole JSON export of every table, in which only one member of one row is replaced; the
      // other tables are imported unchanged.
      QJsonObject all = QJsonDocument::fromJson(Run({QStringLiteral("export"), image.path(),
                                                     QStringLiteral("--format"), QStringLiteral("json")})
                                                    .out.toUtf8())
                            .object();
      QJsonArray rows = all.value(table).toArray();
      QJsonObject edited = rows[r].toObject();
      // The JSON value is inserted as a number, not as text, since the import refuses a string
      // where a number belongs.
      edited.insert(column, value.toInt());
      rows[r] = edited;
      all.insert(table, rows);
      file = dir.filePath(QStringLiteral("edits.json"));
      WriteBytes(file, QJsonDocument(all).toJson());
    }
    // Example: "enemies 3 Gato hp: <old> -> 4608".
    const QString line = QStringLiteral("%1: %2 -> %3").arg(named, old, value);

    // The dry run prints the change line alone, without a checksum line, and leaves the image as
    // it was.
    Outcome o = Run({kImport, image.path(), file, QStringLiteral("--dry-run")});
    QCOMPARE(o.code, 0);
    QCOMPARE(o.outLines(), QStringList{line});
    QVERIFY(o.err.isEmpty());
    QCOMPARE(image.contents(), image.original());

    o = Run({kImport, image.path(), file});
    QCOMPARE(o.code, 0);
    // The expected image: the field's bytes over the original, then the header's checksum stamped
    // for the new contents.
    QByteArray expected = image.original();
    expected.replace(offset, bytes.size(), bytes);
    StampNorthAmericanHeader(expected);  // the checksum kept right, in the same write
    // Two lines: the change, then the checksum line built from the old and the new header
    // checksums.
    QCOMPARE(o.outLines(), (QStringList{line, KeptChecksumLine(RomHeaderOf(image.original()).checksum,
                                                               RomHeaderOf(expected).checksum)}));
    QVERIFY2(o.err.isEmpty(), qPrintable(o.err));
    QCOMPARE(image.contents(), expected);
    // The changed bytes are exactly the field's: for HP, 0xC561E through 0xC561F.
    QCOMPARE(image.changedOffsets(), Span(offset, offset + bytes.size() - 1));

    // Once written, the same file changes nothing more.
    o = Run({kImport, image.path(), file});
    QCOMPARE(o.code, 0);
    // Nothing is printed, not even a checksum line.
    QVERIFY(o.out.isEmpty());
    QCOMPARE(image.contents(), expected);
  }

  void importPrintsWhatDiffPrints() {
    SyntheticImage image;
    const QTemporaryDir dir;
    const QString before = dir.filePath(QStringLiteral("before.smc"));
    QVERIFY(QFile::copy(image.path(), before));
    // Rows in descending index, with speed before hp, to show that the report does not follow file
    // order.
    WriteBytes(dir.filePath(QStringLiteral("enemies.csv")), "index,speed,hp\n130,0,0\n3,0,1\n");
    // Shops in descending order, and the members of the second row out of order.
    WriteBytes(dir.filePath(QStringLiteral("x.json")),
               R"({"shops": [{"shop": 23, "slot": 5, "item": 0}, {"slot": 1, "shop": 1, "item": 0}],)"
               R"( "money": [{"money": 0}], "characters": [{"index": 0, "speed": 0}]})");
    // The JSON file is given first, yet the enemies lines come first in the report.
    const Outcome imported = Run({kImport, image.path(), dir.filePath(QStringLiteral("x.json")),
                                  dir.filePath(QStringLiteral("enemies.csv"))});
    QCOMPARE(imported.code, 0);
    QVERIFY(imported.err.isEmpty());
    // In the tables' order, whatever the order of files, rows and columns.
    const QStringList lines = imported.outLines();
    // Eight change lines and the checksum line.
    QCOMPARE(lines.size(), 9);
    const QStringList named = {
        "enemies 3 Gato hp: ",       "enemies 3 Gato speed: ",      "enemies 130 Magus hp: ",
        "enemies 130 Magus speed: ", "characters 0 Chrono speed: ", "money money: ",
        "shops 1 slot 1 item: ",     "shops 23 slot 5 item: "};
    for (qsizetype i = 0; i < named.size(); ++i)
      QVERIFY2(lines[i].startsWith(named[i]), qPrintable(lines[i]));
    // SPEED 0 and 1 as shown are both the stored 0, which shows as 1.
    QVERIFY(lines[4].endsWith(QStringLiteral(" -> 1")));
    // The image's checksum was right: the import kept it right, and says so last.
    const RomHeader header = RomHeaderOf(image.contents());
    // The checksum in the written header matches the recomputed sum.
    QVERIFY(ChecksumMatches(header, ComputeRomChecksum(image.contents())));
    QCOMPARE(lines[8],
             QStringLiteral("checksum: %1 -> %2 (kept right)")
                 .arg(HexNumber(RomHeaderOf(image.original()).checksum, 4), HexNumber(header.checksum, 4)));

    // diff says the same, and names the checksum it kept right: a table
    // edit touches nothing else.
    const Outcome diff = Run({QStringLiteral("diff"), before, image.path()});
    // Exit code 1: the images differ.
    QCOMPARE(diff.code, 1);
    const QStringList review{
        QStringLiteral("internal checksum: %1 -> %2 (right)")
            .arg(HexNumber(RomHeaderOf(image.original()).checksum, 4), HexNumber(header.checksum, 4)),
        QStringLiteral("0 bytes changed outside the tables")};
    // The same eight lines, followed by diff's own checksum line and its count of bytes outside
    // the tables, in place of import's checksum line.
    QCOMPARE(diff.outLines(), lines.mid(0, 8) + review);
    // A checksum kept right follows the tables: one not imported is alike.
    const Outcome strength = Run({QStringLiteral("diff"), before, image.path(), QStringLiteral("strength")});
    // Exit code 0 and no output: in the strength table the two images are the same.
    QCOMPARE(strength.code, 0);
    QCOMPARE(strength.out, QString());
  }

  void importAcceptsWhatSpreadsheetsWrite_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("options");
    // Each row must set enemy 3's HP to 4608 and change nothing else, which the test checks byte
    // by byte.
    QTest::newRow("byte-order mark, CR LF")
        << "enemies.csv" << QByteArray("\xEF\xBB\xBFindex,hp\r\n3,4608\r\n") << QStringList{};
    // Blanks around cells are dropped, and a line holding only a separator counts as a cleared
    // row.
    QTest::newRow("CR alone, blanks, empty and cleared rows")
        << "enemies.csv" << QByteArray("index, hp \r\r 3 , 4608 \r,\r") << QStringList{};
    // The page text does not match enemy 3's page, and that is no error: label columns such as
    // page are not written.
    QTest::newRow("quoted cells, a label with a comma, no last line end")
        << "Enemies.edited.csv"
        << QByteArray("\"index\",page,\"hp\"\n\"3\",\"65,000,000 \"\"B.C.\"\"\",\"4608\"") << QStringList{};
    // The file name tells nothing here; --table names the table, and the columns come in another
    // order.
    QTest::newRow("any file name with --table")
        << "my edits.txt" << QByteArray("hp,index\n4608,3\n") << QStringList{"--table", "enemies"};
    QTest::newRow("semicolons, as a spreadsheet saves in a decimal-comma locale")
        << "enemies.csv" << QByteArray("index;name;page;hp\r\n3;Gato;1000 A.D.;4608\r\n") << QStringList{};
    QTest::newRow("semicolons, a quoted label holding commas")
        << "enemies.csv" << QByteArray("\"index\";\"page\";\"hp\"\n3;\"65,000,000 B.C.\";4608\n")
        << QStringList{};
    QTest::newRow("tabs") << "enemies.csv" << QByteArray("index\thp\n3\t4608\n") << QStringList{};
    QTest::newRow("empty columns after the last title")
        << "enemies.csv" << QByteArray("index,hp,,\n3,4608,,\n,,,\n") << QStringList{};
    // 0X1200 is 4608; the prefix is read in either case.
    QTest::newRow("hex numbers") << "enemies.csv" << QByteArray("index,hp\n0x3,0X1200\n") << QStringList{};
    QTest::newRow("hex numbers after $")
        << "enemies.csv" << QByteArray("index,hp\n$3,$1200\n") << QStringList{};
    // A $ may follow a sign, blanks around the cell are dropped, and --table may be given even
    // when the file name would already tell the table.
    QTest::newRow("$ with a sign, blanks")
        << "enemies.csv" << QByteArray("index;hp\n $03 ;+$1200\n") << QStringList{"--table", "enemies"};
    QTest::newRow("hex digits of either case, a sign, blanks")
        << "enemies.csv" << QByteArray("index;hp\n 0x03 ;+0x1200\n") << QStringList{"--table", "enemies"};
    // A JSON file is known by its contents, even without an extension; 4608.0 counts as whole, and
    // the number in the name label is not checked.
    QTest::newRow("JSON with a byte-order mark")
        << "edits" << QByteArray("\xEF\xBB\xBF{\"enemies\": [{\"index\": 3, \"hp\": 4608.0, \"name\": 5}]}\n")
        << QStringList{};
  }
  void importAcceptsWhatSpreadsheetsWrite() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, options);
    SyntheticImage image;
    const QString file = image.folder() + u'/' + fileName;
    WriteBytes(file, contents);
    const Outcome o = Run(QStringList{kImport, image.path(), file} + options);
    QCOMPARE(o.code, 0);
    QVERIFY2(o.err.isEmpty(), qPrintable(o.err));
    QCOMPARE(o.outLines().size(), 2);  // the change, and the checksum kept right
    // Only the two HP bytes changed.
    QCOMPARE(image.changedOffsets(), (QList<qint64>{0xC561E, 0xC561F}));
    // 00 12 is 4608, stored low byte first.
    QCOMPARE(image.contents().mid(0xC561E, 2), QByteArray("\x00\x12", 2));
  }

  void brokenFilesWriteNothing_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("problems");  // FILE stands for the file's path
    // The enemies columns in export order, as problems about an unknown column list them.
    const QString columns = QStringLiteral(
        "(its columns: index, name, page, hp, speed, hostile, offense, defense, lightning, shadow, water, "
        "fire, "
        "evade, ending, exp, money, item, charm, tech)");

    // For a JSON file the place is the line where the name stands, without a column.
    QTest::newRow("unknown table in JSON")
        << "t.json" << QByteArray("{\n  \"money\": [],\n  \"enemy\": [{\"index\": 3, \"hp\": 1}]\n}\n")
        << QStringList{}
        << QStringList{"FILE:3: unknown table 'enemy' (tables: enemies, characters, money, strength, shops)"};
    QTest::newRow("CSV named after no table")
        << "enemy.csv" << QByteArray("index,hp\n3,1\n") << QStringList{}
        << QStringList{
               "FILE: cannot tell its table: name the file after the table (enemies.csv, characters.csv, "
               "money.csv, strength.csv, shops.csv) or give --table"};
    // CSV places are line:column, with columns counted in characters from 1: "hpp" starts at
    // column 7 of "index,hpp".
    QTest::newRow("unknown column") << "enemies.csv" << QByteArray("index,hpp\n3,1\n") << QStringList{}
                                    << QStringList{"FILE:1:7: unknown column 'hpp' for enemies " + columns};
    QTest::newRow("unknown field in JSON")
        << "t.json" << QByteArray("{\"money\": [{\"money\": 1,\n  \"gold\": 2}]}") << QStringList{}
        << QStringList{"FILE:2: money row 1: unknown field 'gold' (its fields: money)"};
    // characters rows are keyed by index, so a file without that column cannot say which row a
    // line sets.
    QTest::newRow("no key column") << "characters.csv" << QByteArray("name,hp\nChrono,1\n") << QStringList{}
                                   << QStringList{
                                          "FILE:1: no 'index' column; each row needs one to say which "
                                          "characters row it sets"};
    // 194 is one past the last index, 193.
    QTest::newRow("key that does not exist")
        << "enemies.csv" << QByteArray("index,hp\n194,1\n") << QStringList{}
        << QStringList{"FILE:2:1: index: no index 194 (0 to 193)"};
    // Problems from several rows are all listed, in line order.
    QTest::newRow("slot beyond the shop's count")
        << "shops.csv" << QByteArray("shop,slot,item\n1,3,5\n24,1,5\n") << QStringList{}
        << QStringList{"FILE:2:3: slot: shop 1 has no slot 3 (1 to 2)",
                       "FILE:3:1: shop: no shop 24 (1 to 23)"};
    // The file name holds %1 and %2; the expected text shows them as typed, so nothing is
    // substituted into them.
    QTest::newRow("a file name with arg() markers")
        << "edits %1%2.csv" << QByteArray("index,hp\n3,x\n") << QStringList{"--table", "enemies"}
        << QStringList{"FILE:2:3: hp: 'x' is not a whole number"};
    QTest::newRow("key that does not exist in JSON")
        << "t.json" << QByteArray(R"({"shops": [{"shop": 24, "slot": 1, "item": 1}]})") << QStringList{}
        << QStringList{"FILE:1: shops row 1 shop: no shop 24 (1 to 23)"};
    // The repeat is reported on the later line and names the line of the first.
    QTest::newRow("duplicated key") << "strength.csv" << QByteArray("index,strength\n7,1\n8,1\n7,2\n")
                                    << QStringList{}
                                    << QStringList{"FILE:4: index 7 again (first on line 2)"};
    QTest::newRow("duplicated key in JSON")
        << "t.json"
        << QByteArray("{\"shops\": [\n{\"shop\": 2, \"slot\": 1, \"item\": 1},\n{\"shop\": 2, \"slot\": 1}]}")
        << QStringList{} << QStringList{"FILE:3: shops row 2: shop 2 slot 1 again (first in row 1)"};
    // A repeated name is reported in a nested object and at the top level alike.
    QTest::newRow("a name twice in one JSON object")
        << "t.json"
        << QByteArray("{\"enemies\": [{\"index\": 3, \"hp\": 1,\n \"hp\": 2}],\n \"enemies\": []}")
        << QStringList{}
        << QStringList{"FILE:2:2: 'hp' again in one object (first on line 1)",
                       "FILE:3:2: 'enemies' again in one object (first on line 1)"};
    QTest::newRow("second money row") << "money.csv" << QByteArray("money\n1\n2\n") << QStringList{}
                                      << QStringList{"FILE:3: a second row; money has one (first on line 2)"};
    // Worked columns for "3,12x,1.5,1": 12x starts at column 3 and 1.5 at column 7.
    QTest::newRow("not a whole number")
        << "enemies.csv" << QByteArray("index,hp,speed,tech\n3,12x,1.5,1\nx,1,1,1\n") << QStringList{}
        << QStringList{"FILE:2:3: hp: '12x' is not a whole number",
                       "FILE:2:7: speed: '1.5' is not a whole number",
                       "FILE:3:1: index: 'x' is not a whole number"};
    // JSON wants numbers, not strings, booleans or arrays, and every row must be an object.
    QTest::newRow("not a number in JSON")
        << "t.json"
        << QByteArray(
               "{\"enemies\": [\n  {\"index\": 3, \"hp\": \"1200\", \"speed\": 1.5,\n   \"tech\": true},\n"
               "  {\"index\": [3]}, 7]}")
        << QStringList{}
        << QStringList{"FILE:2: enemies index 3 hp: \"1200\" is not a number",
                       "FILE:2: enemies index 3 speed: 1.5 is not a whole number",
                       "FILE:3: enemies index 3 tech: true is not a number",
                       "FILE:4: enemies row 2 index: an array is not a number",
                       "FILE:4: enemies row 3: 7 is not a row object"};
    // Each field has its own range. speed allows 0 to 256 because it is shown one higher than the
    // stored byte, and 0 is taken too, stored like 1.
    QTest::newRow("outside the editors' limits")
        << "characters.csv" << QByteArray("index,hp,mp,mp_max,speed,level\n0,65536,256,512,257,-1\n")
        << QStringList{}
        << QStringList{"FILE:2:3: hp: 65536 is outside 0 to 65535", "FILE:2:9: mp: 256 is outside 0 to 255",
                       "FILE:2:13: mp_max: 512 is outside 0 to 255",
                       "FILE:2:17: speed: 257 is outside 0 to 256",
                       "FILE:2:21: level: -1 is outside 0 to 255"};
    // An enemy with a rewards record needs a value in exp; an empty hp is refused for any enemy.
    QTest::newRow("empty reward cell of an enemy with rewards")
        << "enemies.csv" << QByteArray("index,exp,hp\n3,,1\n4,1,\n") << QStringList{}
        << QStringList{
               "FILE:2:3: exp: no value, but 3 Gato has a rewards record; give a whole "
               "number from 0 to 65535",
               "FILE:3:5: hp: no value; give a whole number from 0 to 65535"};
    // The reverse case: a rewards field of an enemy without a record must stay empty, and null is
    // empty in JSON.
    QTest::newRow("reward value for an enemy without")
        << "t.json"
        << QByteArray(
               "{\"enemies\": [{\"index\": 8, \"tech\": 1, \"exp\": null},\n{\"index\": 3, \"exp\": null}]}")
        << QStringList{}
        << QStringList{
               "FILE:1: enemies index 8 tech: 8 Tank Head has no rewards record; leave the cell empty",
               "FILE:2: enemies index 3 exp: no value, but 3 Gato has a rewards record; give a whole "
               "number from 0 to 65535"};
    // The open quote takes in the rest of the file; the problem is placed where the quoted cell
    // starts.
    QTest::newRow("truncated: quote not closed")
        << "enemies.csv" << QByteArray("index,hp\n3,1\n\"4,1\n5,1\n") << QStringList{}
        << QStringList{"FILE:3:1: a quoted cell is not closed: the file ends inside it"};
    // Stray quotes and wrong cell counts are each reported; every row's cell count is checked
    // against the header.
    QTest::newRow("malformed: stray quotes, cell counts")
        << "enemies.csv" << QByteArray("index,hp\n3,1\"\n4,\"1\"2\n5\n6,1,\n") << QStringList{}
        << QStringList{
               "FILE:2:4: a '\"' inside a cell that does not start with one; quote the cell "
               "and double the '\"'",
               "FILE:3:6: text after the closing '\"' of a quoted cell",
               "FILE:4: 1 cells, but the header has 2", "FILE:5: 3 cells, but the header has 2"};
    // The place given is where the unfinished string begins.
    QTest::newRow("truncated JSON") << "t.json"
                                    << QByteArray("{\"enemies\": [\n  {\"index\": 3, \"hp\": 1},\n  {\"ind")
                                    << QStringList{}
                                    << QStringList{"FILE:3:8: the file ends inside a string"};
    // A leading zero ends the number at 0, so the reader expects a separator where the 1 stands.
    QTest::newRow("malformed JSON") << "t.json" << QByteArray("{\"money\": [{\"money\": 012}]}")
                                    << QStringList{}
                                    << QStringList{"FILE:1:23: ',' or '}' should stand here, not '1'"};
    // The top level must be an object.
    QTest::newRow("JSON that is no object of tables")
        << "t.json" << QByteArray("[1, 2]") << QStringList{}
        << QStringList{"FILE: not an object; a JSON file holds one object with an array of rows per table"};
    QTest::newRow("JSON with --table")
        << "t.json" << QByteArray("{}") << QStringList{"--table", "money"}
        << QStringList{"FILE: a JSON file names its own tables; --table is for CSV files"};
    // 4096 bytes from PatternByte, which the import refuses as not being UTF-8 text.
    QByteArray binary(4096, '\0');
    for (qsizetype i = 0; i < binary.size(); ++i) binary[i] = char(PatternByte(i));
    QTest::newRow("binary file") << "enemies.csv" << binary << QStringList{}
                                 << QStringList{"FILE: not a UTF-8 text file"};
    // The explicit length keeps the NUL byte, where the literal alone would stop; NUL is refused
    // even though it is valid UTF-8.
    QTest::newRow("NUL bytes") << "enemies.csv" << QByteArray("index,hp\n3,1\0\n", 14) << QStringList{}
                               << QStringList{"FILE: not a UTF-8 text file"};
    QTest::newRow("empty file") << "enemies.csv" << QByteArray() << QStringList{}
                                << QStringList{"FILE: empty; it holds no table"};
    // A byte-order mark and blanks alone count as empty, for JSON as well.
    QTest::newRow("blank file") << "t.json" << QByteArray("\xEF\xBB\xBF \r\n\n") << QStringList{}
                                << QStringList{"FILE: empty; it holds no table"};
    // Rows are repeated until the file passes 10 MiB; the message gives the file's exact size in
    // bytes.
    QByteArray huge("index,hp\n");
    while (huge.size() < 10 * 1024 * 1024) huge += "3,1\n";
    QTest::newRow("10 MB file")
        << "enemies.csv" << huge << QStringList{}
        << QStringList{QStringLiteral("FILE: %1 bytes is more than an import file holds (at most "
                                      "1048576; an export of every table is far smaller)")
                           .arg(huge.size())};
    // The trailing comma in the header makes a column without a title, and a value under it is
    // refused.
    QTest::newRow("a value under no title")
        << "enemies.csv" << QByteArray("index,hp,\n3,1,7\n") << QStringList{}
        << QStringList{"FILE:2:5: '7' stands in a column without a title"};
    // "0x" without digits, a G among the hex digits, and an x without a leading 0 are all refused.
    QTest::newRow("not hex numbers") << "enemies.csv" << QByteArray("index,hp,speed,tech\n3,0x,0xG,x10\n")
                                     << QStringList{}
                                     << QStringList{"FILE:2:3: hp: '0x' is not a whole number",
                                                    "FILE:2:6: speed: '0xG' is not a whole number",
                                                    "FILE:2:10: tech: 'x10' is not a whole number"};
    QTest::newRow("not $ numbers") << "enemies.csv" << QByteArray("index,hp,speed,tech\n3,$,$G,4$\n")
                                   << QStringList{}
                                   << QStringList{"FILE:2:3: hp: '$' is not a whole number",
                                                  "FILE:2:5: speed: '$G' is not a whole number",
                                                  "FILE:2:8: tech: '4$' is not a whole number"};
    // Hex values get the same range check, and the value is shown as written.
    QTest::newRow("hex beyond the limit")
        << "enemies.csv" << QByteArray("index,hp\n3,0x10000\n") << QStringList{}
        << QStringList{"FILE:2:3: hp: 0x10000 is outside 0 to 65535"};
    // 18446744073709551619 is 2^64 + 3, which would become a valid shop 3 if wrapped to 64 bits;
    // the message names the number as written. 0x10000000000000003 is the same value in hex.
    QTest::newRow("a key too long to hold, named as given")
        << "shops.csv" << QByteArray("shop,slot,item\n18446744073709551619,1,1\n2,0x10000000000000003,1\n")
        << QStringList{}
        << QStringList{"FILE:2:1: shop: no shop 18446744073709551619 (1 to 23)",
                       "FILE:3:3: slot: shop 2 has no slot 0x10000000000000003 (1 to 8)"};
    QTest::newRow("a key too long to hold in JSON")
        << "t.json" << QByteArray("{\"enemies\": [{\"index\": 18446744073709551619, \"hp\": 1}]}")
        << QStringList{}
        << QStringList{"FILE:1: enemies row 1 index: no index 18446744073709551619 (0 to 193)"};
    // When semicolons are chosen from the header, an extra cell is counted as it is in comma
    // files.
    QTest::newRow("semicolons with a cell count off")
        << "enemies.csv" << QByteArray("index;hp\n3;1;2\n") << QStringList{}
        << QStringList{"FILE:2: 3 cells, but the header has 2"};
    // The line end in the field name and the escape character in the table name are shown escaped,
    // so each problem stays one line; the table problem comes first though its line is later.
    QTest::newRow("control characters in names and cells stay on the line")
        << "t.json" << QByteArray("{\"enemies\": [{\"index\": 3, \"h\\np\": 1}],\n \"x\\u001B[2J\": []}")
        << QStringList{}
        << QStringList{
               "FILE:2: unknown table 'x\\x1B[2J' (tables: enemies, characters, money, strength, "
               "shops)",
               "FILE:1: enemies row 1: unknown field 'h\\np' (its fields: index, name, page, hp, "
               "speed, "
               "hostile, offense, defense, lightning, shadow, water, fire, evade, ending, exp, money, item, "
               "charm, tech)"};
    // One file can hold many problems; all of them come out, the unknown column first, then in
    // line order.
    QTest::newRow("every problem of a file at once")
        << "enemies.csv" << QByteArray("index,hp,tech,nope\n3,70000,,1\n3,1,1,1\n8,1,1,1\n999,1,1,1\n")
        << QStringList{}
        << QStringList{"FILE:1:15: unknown column 'nope' for enemies " + columns,
                       "FILE:2:3: hp: 70000 is outside 0 to 65535",
                       "FILE:2:9: tech: no value, but 3 Gato has a rewards record; give a whole "
                       "number from 0 to 255",
                       "FILE:3: index 3 again (first on line 2)",
                       "FILE:4:5: tech: 8 Tank Head has no rewards record; leave the cell empty",
                       "FILE:5:1: index: no index 999 (0 to 193)"};
  }
  void brokenFilesWriteNothing() {
    QFETCH(QString, fileName);
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, options);
    QFETCH(QStringList, problems);
    SyntheticImage image;
    const QString file = image.folder() + u'/' + fileName;
    WriteBytes(file, contents);
    // FILE is replaced by the real path.
    problems.replaceInStrings(QStringLiteral("FILE"), file);
    // Run twice: a dry run checks just as fully as a real import and refuses the same way.
    VerifyNothingWritten(Run(QStringList{kImport, image.path(), file} + options), image, problems);
    VerifyNothingWritten(Run(QStringList{kImport, image.path(), file, QStringLiteral("--dry-run")} + options),
                         image, problems);
  }

  // A name with a line end or an escape sequence is shown escaped and in
  // quotes, so each problem stays one line and no line is forged.
  void fileNamesStayOnOneLine() {
    SyntheticImage image;
    // The name holds a line end, a copy of the tool's prefix and an escape sequence.
    const QString file = image.folder() + QStringLiteral("/enemies.csv\nvarnel-tool import: \x1B[1mfine");
    WriteBytes(file, "index,hp\n3,x\n");
    // A missing file with a CR in its name.
    const QString missing = image.folder() + QStringLiteral("/gone\r.csv");
    // The control characters are shown as \n and \x1B, and the whole path is in quotes.
    const QString shown =
        u'"' + image.folder() + QStringLiteral("/enemies.csv\\nvarnel-tool import: \\x1B[1mfine\"");
    VerifyNothingWritten(Run({kImport, image.path(), file, missing, QStringLiteral("--table=enemies")}),
                         image,
                         {shown + QStringLiteral(":2:3: hp: 'x' is not a whole number"),
                          u'"' + image.folder() + QStringLiteral("/gone\\r.csv\": no such file")});
    // The folder part of this path does not exist, so the write fails; its name is shown escaped.
    const QString target = image.folder() + QStringLiteral("/no\nfolder/money.csv");
    const Outcome o =
        Run({QStringLiteral("export"), image.path(), QStringLiteral("money"), QStringLiteral("-o"), target});
    QCOMPARE(o.code, 2);
    // One line, whatever reason the system gives after the name.
    QCOMPARE(o.errLines().size(), 1);
    QVERIFY2(o.errLines()[0].startsWith(
                 QStringLiteral("varnel-tool export: cannot write \"%1/no\\nfolder/money.csv\": ")
                     .arg(image.folder())),
             qPrintable(o.err));
  }

  // "-" is standard input; it is read once, and no further than an import
  // file may go.
  void importFromStandardInput() {
    SyntheticImage image;
    const QString input = QStringLiteral("-");
    // The second argument to Run is fed to the tool's standard input.
    Outcome o = Run({kImport, image.path(), input, QStringLiteral("--table"), QStringLiteral("money")},
                    "money\n4608\n");
    QCOMPARE(o.code, 0);
    QVERIFY2(o.err.isEmpty(), qPrintable(o.err));
    QCOMPARE(o.outLines().size(), 2);  // the change, and the checksum kept right
    // Only the money's two bytes changed.
    QCOMPARE(image.changedOffsets(), (QList<qint64>{0x1B02A8, 0x1B02A9}));
    // The written image becomes the baseline, so the refusals below compare against it.
    image.rebase();

    // A CSV on standard input has no file name to tell the table.
    VerifyNothingWritten(Run({kImport, image.path(), input}, "money\n1\n"), image,
                         {QStringLiteral("standard input: cannot tell its table: give --table")});
    VerifyNothingWritten(
        Run({kImport, image.path(), input, input, QStringLiteral("--table=money")}, "money\n1\n"), image,
        {QStringLiteral("standard input: given again; it can be read only once")});
    // JSON names its own tables, so no --table is needed; the range check still applies.
    VerifyNothingWritten(Run({kImport, image.path(), input}, "{\"money\": [{\"money\": 70000}]}"), image,
                         {QStringLiteral("standard input:1: money money: 70000 is outside 0 to 65535")});
    // After a valid table come twice the limit's worth of line ends; reading stops once past the
    // limit instead of taking it all.
    QByteArray endless("money\n1\n");
    endless += QByteArray(2 * kLargestImportFile, '\n');
    VerifyNothingWritten(
        Run({kImport, image.path(), input, QStringLiteral("--table=money")}, endless), image,
        {QStringLiteral("standard input: it goes on past 1048576 bytes, more than an import file "
                        "holds (at most 1048576; an export of every table is far smaller)")});
  }

  void everyFileIsCheckedBeforeAnyWrite() {
    SyntheticImage image;
    const QString good = image.folder() + QStringLiteral("/enemies.csv");
    const QString bad = image.folder() + QStringLiteral("/characters.csv");
    const QString again = image.folder() + QStringLiteral("/again.json");
    // Valid on its own.
    WriteBytes(good, "index,hp\n3,4608\n");
    // 256 is over level's range of 0 to 255.
    WriteBytes(bad, "index,level\n0,256\n");
    // Sets the same field as the good file, with the same value, and is still refused.
    WriteBytes(again, R"({"enemies": [{"index": 3, "hp": 4608}]})");
    const QString missing = image.folder() + QStringLiteral("/missing.csv");
    // Problems come in argument order, and the good file has none; the image's folder, given as a
    // file, is refused too.
    VerifyNothingWritten(
        Run({kImport, image.path(), good, bad, again, missing, image.folder()}), image,
        {bad + QStringLiteral(":2:3: level: 256 is outside 0 to 255"),
         again + QStringLiteral(":1: enemies index 3 hp: given again (first at %1:2:3)").arg(good),
         missing + QStringLiteral(": no such file"),
         image.folder() + QStringLiteral(": not a regular file")});
  }

  void unknownTableOption() {
    SyntheticImage image;
    // The image itself is given as the input file; the only problem reported is the unknown
    // --table name.
    const Outcome o =
        Run({kImport, image.path(), image.path(), QStringLiteral("--table"), QStringLiteral("shop")});
    QCOMPARE(o.code, 2);
    QCOMPARE(o.errLines(),
             QStringList{"varnel-tool import: unknown table 'shop' (tables: enemies, characters, money, "
                         "strength, shops)"});
    QCOMPARE(image.contents(), image.original());
  }

  void anotherReleaseIsWrittenOnlyWithForce() {
    SyntheticImage image;
    MakeJapanese(image);
    const QString file = image.folder() + QStringLiteral("/money.csv");
    WriteBytes(file, "money\n4608\n");
    const QString refusal =
        QStringLiteral(
            "\"%1\" does not look like the North American release, the one whose offsets this tool writes "
            "at (internal title 'CHRONO TRIGGER', destination Japan); nothing written, and --force writes "
            "anyway")
            .arg(image.path());
    // Both the real and the dry run are refused.
    VerifyNothingWritten(Run({kImport, image.path(), file}), image, {refusal});
    VerifyNothingWritten(Run({kImport, image.path(), file, QStringLiteral("--dry-run")}), image, {refusal});

    // Nothing to write is no reason to refuse.
    WriteBytes(image.folder() + QStringLiteral("/same.csv"),
               Run({QStringLiteral("export"), image.path(), QStringLiteral("money")}).out.toUtf8());
    Outcome o = Run({kImport, image.path(), image.folder() + QStringLiteral("/same.csv"),
                     QStringLiteral("--table=money")});
    QCOMPARE(o.code, 0);
    QVERIFY(o.err.isEmpty());

    // --force writes anyway; here only the change line is printed, with no checksum line.
    o = Run({kImport, image.path(), file, QStringLiteral("--force")});
    QCOMPARE(o.code, 0);
    QCOMPARE(o.outLines().size(), 1);
    // Only the money's two bytes changed.
    QCOMPARE(image.changedOffsets(), (QList<qint64>{0x1B02A8, 0x1B02A9}));
  }

  void readOnlyImages() {
    SyntheticImage image;
    SyntheticImage other;
    // other differs from image in enemy 3's HP, so diff has a change to find.
    other.poke(0xC561E, QByteArray("\x00\x12", 2));
    // The image loses write permission.
    image.setWritable(false);
    const QString file = image.folder() + QStringLiteral("/enemies.csv");
    WriteBytes(file, "index,hp\n3,4608\n");
    // Reading needs no write access.
    QCOMPARE(Run({QStringLiteral("export"), image.path(), QStringLiteral("money")}).code, 0);
    // Exit code 1: a difference was found, without writing anything.
    QCOMPARE(Run({QStringLiteral("diff"), image.path(), other.path()}).code, 1);
    QCOMPARE(Run({kImport, image.path(), file, QStringLiteral("--dry-run")}).code, 0);
    const Outcome o = Run({kImport, image.path(), file});
    // Made writable again before any check, so a failing check cannot leave a read-only file
    // behind.
    image.setWritable(true);
    QCOMPARE(o.code, 2);
    QVERIFY(o.out.isEmpty());
    QCOMPARE(o.errLines(),
             QStringList{
                 QStringLiteral("varnel-tool import: Cannot open \"%1\" for writing: the file is read-only.")
                     .arg(image.path())});
    QCOMPARE(image.contents(), image.original());
  }

  // --- the write path

  void applyChangesWritesOnlyOverWhatWasRead() {
    SyntheticImage image;
    const RomOffset hp(0xC561E);
    const RomOffset moved(0xC0203);
    // The word at `hp` as read, to become 0x1234; the byte at `moved` as
    // it was read before someone else changed it, to become 0.
    const std::array<std::uint8_t, 2> word = {image.byteAt(hp.value), image.byteAt(hp.value + 1)};
    const std::array<std::uint8_t, 2> wanted = {0x34, 0x12};
    // One more than the byte in the file, so it differs from what the file holds; a byte of 255
    // wraps to 0, which still differs.
    const std::array<std::uint8_t, 1> before = {std::uint8_t(image.byteAt(moved.value) + 1)};
    // Someone else changed a field since it was read: nothing at all is written.
    ImageChanges both;
    // addBytes takes the offset, the bytes expected there and the bytes to write there.
    both.addBytes(hp, word, wanted);
    both.addBytes(moved, before, std::array<std::uint8_t, 1>{0});
    // The mismatch at `moved` refuses the whole change, the matching word included.
    const Status refused = ApplyChanges(image.opened(), both);
    QVERIFY(!refused.ok());
    // The message gives the offset, what it holds now and what was expected there.
    QCOMPARE(refused.message(),
             QStringLiteral("\"%1\" changed since it was read (0xC0203 holds %2, not %3); nothing "
                            "written")
                 .arg(image.path())
                 .arg(image.byteAt(0xC0203))
                 .arg(before[0]));
    QCOMPARE(image.contents(), image.original());
    ImageChanges write;
    // Only the word whose bytes still match; 0x34 then 0x12 is 0x1234 stored low byte first.
    write.addBytes(hp, word, wanted);
    QVERIFY(ApplyChanges(image.opened(), write).ok());
    QCOMPARE(image.changedOffsets(), (QList<qint64>{0xC561E, 0xC561F}));
    // Nothing to write opens nothing, not even a missing file.
    ImageChanges none;
    // A path that does not exist; with no changes it is never opened.
    OpenImage missing(ImageFile{image.folder() + QStringLiteral("/missing.smc")});
    QVERIFY(ApplyChanges(missing, none).ok());
  }

  // The disk refuses the second of two writes: the first is put back, and
  // no change line claims what did not happen.
  void importThatCannotWrite() {
    SyntheticImage image;
    const QString money = image.folder() + QStringLiteral("/money.csv");
    const QString enemies = image.folder() + QStringLiteral("/enemies.csv");
    WriteBytes(money, "money\n4608\n");
    WriteBytes(enemies, "index,hp\n3,4608\n");
    // The second image write fails with ENOSPC. The call with (0, 0) right after the run disarms
    // it before any check can return early.
    FailNthImageWriteForTesting(2, ENOSPC);
    const Outcome o = Run({kImport, image.path(), enemies, money});
    FailNthImageWriteForTesting(0, 0);
    QCOMPARE(o.code, 2);
    QVERIFY2(o.out.isEmpty(), qPrintable(o.out));
    // One line giving the system's reason and saying that nothing of the change was kept.
    QCOMPARE(o.errLines(),
             QStringList{QStringLiteral("varnel-tool import: Cannot write \"%1\": %2. Nothing of this change "
                                        "was written.")
                             .arg(image.path(), SystemReason(ENOSPC))});
    // The first write was undone.
    QCOMPARE(image.contents(), image.original());
  }

  // Root may write into any folder; the user "nobody" may not, so no backup
  // can be made beside the image, and the tool never writes without one.
  void importWithoutRoomForABackupWritesNothing() {
    // Only root can switch to another user, so the test is skipped for anyone else.
    if (::geteuid() != 0) QSKIP("needs root, to act as another user");
    SyntheticImage image;
    const QString file = image.folder() + QStringLiteral("/money.csv");
    WriteBytes(file, "money\n4608\n");
    // Others may read the edit file.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    // Others may list and enter the folder but not create files in it, so the user nobody can make
    // no backup there.
    QFile::setPermissions(image.folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadOther | QFile::ExeOther);
    // The image itself is writable by others, so only the backup stands in the way.
    QFile::setPermissions(image.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::WriteOther);
    const Outcome o = RunAsNobody({kImport, image.path(), file});
    QCOMPARE(o.code, 2);
    QVERIFY2(o.out.isEmpty(), qPrintable(o.out));
    QCOMPARE(o.errLines().size(), 1);
    const QString line = o.errLines().value(0);
    QVERIFY2(line.startsWith(QStringLiteral("varnel-tool import: No backup of \"%1\"").arg(image.path())),
             qPrintable(line));
    QVERIFY2(line.endsWith(QStringLiteral(" Nothing was written to \"%1\".").arg(image.path())),
             qPrintable(line));
    // No backup or journal was left behind; QDir::Hidden takes in dotfiles too.
    QCOMPARE(QDir(image.folder()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"game.SMC", "money.csv"}));
    QCOMPARE(image.contents(), image.original());
  }

  // A file that opens but whose bytes cannot be read: the kernel's memory
  // file of this process, unmapped at offset 0.
  void anImportFileThatCannotBeRead() {
    const QString file = QStringLiteral("/proc/self/mem");
    // Skipped where that file does not exist.
    if (!QFileInfo(file).isFile()) QSKIP("no /proc/self/mem here");
    SyntheticImage image;
    const Outcome o = Run({kImport, image.path(), file, QStringLiteral("--table=money")});
    QCOMPARE(o.code, 2);
    // The reason line and the closing line.
    QCOMPARE(o.errLines().size(), 2);
    QVERIFY2(o.errLines()[0].startsWith(QStringLiteral("varnel-tool import: %1: cannot read: ").arg(file)),
             qPrintable(o.err));
    QCOMPARE(image.contents(), image.original());
  }

  // --- diff

  void diffOfIdenticalImages() {
    SyntheticImage image;
    const std::unique_ptr<SyntheticImage> headerless = HeaderlessCopy(image);
    // The image against itself, and against the same bytes without a copier header; both count as
    // the same.
    for (const QString& other : {image.path(), headerless->path()}) {
      const Outcome o = Run({QStringLiteral("diff"), image.path(), other});
      QCOMPARE(o.code, 0);
      QVERIFY(o.out.isEmpty());
      QVERIFY(o.err.isEmpty());
    }
  }

  void diffOfEditedImages() {
    SyntheticImage a;
    SyntheticImage b;
    const int speed = a.byteAt(0xC0203 + 10);          // Chrono's SPEED, shown one higher
    const int tech = a.byteAt(0xC6000 + 7 * 146 + 6);  // Gato's TECH
    // XOR with 0x40 always changes the byte, whatever it held.
    b.poke(0xC0203 + 10, QByteArray(1, char(speed ^ 0x40)));
    b.poke(0xC6000 + 7 * 146 + 6, QByteArray(1, char(tech ^ 0x40)));
    // Sixteen bytes are written, of which one differs from the title held, as the line "1 byte
    // changed" expects.
    b.poke(0x101C0, QByteArray("CHRONO TRIGGER X"));  // no field: named, and noted
    const QString gatoTech = QStringLiteral("enemies 3 Gato tech: %1 -> %2").arg(tech).arg(tech ^ 0x40);
    // Both sides are shown one higher than the stored bytes.
    const QString chronoSpeed =
        QStringLiteral("characters 0 Chrono speed: %1 -> %2").arg(speed + 1).arg((speed ^ 0x40) + 1);
    // Bytes poked behind the checksum's back leave it wrong; the title's one
    // changed byte is no table's.
    const auto checksumLine = [](const QByteArray& before, const QByteArray& after) {
      // Whether the header's checksum matches the recomputed sum.
      const bool right = ChecksumMatches(RomHeaderOf(after), ComputeRomChecksum(after));
      return QStringLiteral("internal checksum: %1 -> %2 (%3)")
          .arg(HexNumber(RomHeaderOf(before).checksum, 4), HexNumber(RomHeaderOf(after).checksum, 4),
               right ? QStringLiteral("right")
                     : QStringLiteral("wrong: the image sums to ") + HexNumber(ComputeRomChecksum(after), 4));
    };
    const QStringList title{QStringLiteral("1 byte changed outside the tables:"),
                            QStringLiteral("  internal header: title")};
    Outcome o = Run({QStringLiteral("diff"), a.path(), b.path()});
    QCOMPARE(o.code, 1);
    // The enemies line comes before the characters line, then the checksum line and the bytes
    // outside the tables.
    QCOMPARE(o.outLines(),
             (QStringList{gatoTech, chronoSpeed, checksumLine(a.contents(), b.contents())} + title));
    // The changed title makes b look like another release: a note on standard error, not a
    // refusal.
    QVERIFY(o.err.contains(
        QStringLiteral("note: \"%1\" does not look like the North American release").arg(b.path())));
    // Reversed order swaps the values. Only the named tables are compared, so the enemy line is
    // gone, but the checksum and title lines stay.
    o = Run(
        {QStringLiteral("diff"), b.path(), a.path(), QStringLiteral("characters"), QStringLiteral("shops")});
    QCOMPARE(o.code, 1);
    const QStringList speedBack{
        QStringLiteral("characters 0 Chrono speed: %1 -> %2").arg((speed ^ 0x40) + 1).arg(speed + 1),
        checksumLine(b.contents(), a.contents())};
    QCOMPARE(o.outLines(), speedBack + title);
    // No shop differs, but the images do.
    o = Run({QStringLiteral("diff"), a.path(), b.path(), QStringLiteral("shops")});
    // Exit code 1 although no shop row differs, because the images differ.
    QCOMPARE(o.code, 1);
    const QStringList checksumAndTitle = QStringList{checksumLine(a.contents(), b.contents())} + title;
    QCOMPARE(o.outLines(), checksumAndTitle);
    QCOMPARE(a.contents(), a.original());
  }

  // --quiet: nothing on standard output, and trouble alone on standard
  // error; --json: one object with the documented members.
  void diffQuietAndJson() {
    SyntheticImage a;
    SyntheticImage b;
    b.poke(0xC561E, QByteArray("\x00\x12", 2));       // Gato's HP: 4608
    b.poke(0x101C0, QByteArray("CHRONO TRIGGER X"));  // a release note, which --quiet keeps back
    // The stored HP, read low byte first.
    const int hp = a.byteAt(0xC561E) | (a.byteAt(0xC561F) << 8);
    const QString missing = a.folder() + QStringLiteral("/missing.smc");
    // Both spellings are tried, before and after the paths.
    for (const QString& quiet : {QStringLiteral("-q"), QStringLiteral("--quiet")}) {
      // The same images: exit code 0, and silence.
      Outcome o = Run({QStringLiteral("diff"), quiet, a.path(), a.path()});
      QCOMPARE(o.code, 0);
      QVERIFY(o.out.isEmpty() && o.err.isEmpty());
      // Different images: exit code 1, still silent.
      o = Run({QStringLiteral("diff"), a.path(), b.path(), quiet});
      QCOMPARE(o.code, 1);
      QVERIFY(o.out.isEmpty() && o.err.isEmpty());
      // Trouble: exit code 2, and one line on standard error even with --quiet.
      o = Run({QStringLiteral("diff"), quiet, a.path(), missing});
      QCOMPARE(o.code, 2);
      QVERIFY(o.out.isEmpty());
      QCOMPARE(o.errLines().size(), 1);
    }

    Outcome o = Run({QStringLiteral("diff"), QStringLiteral("--json"), a.path(), b.path()});
    QCOMPARE(o.code, 1);
    QJsonParseError error{};
    QJsonObject diff = QJsonDocument::fromJson(o.out.toUtf8(), &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // QJsonObject returns its keys sorted.
    QCOMPARE(diff.keys(),
             (QStringList{"changes", "checksum", "image_a", "image_b", "outside_tables", "same"}));
    // One byte outside the tables, in the title; no copier header bytes and no banks.
    QCOMPARE(diff.value("outside_tables").toObject(), (QJsonObject{{"bytes", 1},
                                                                   {"copier_header", 0},
                                                                   {"internal_header", QJsonArray{"title"}},
                                                                   {"banks", QJsonArray()}}));
    QCOMPARE(diff.value("image_a").toString(), a.path());
    QCOMPARE(diff.value("image_b").toString(), b.path());
    QCOMPARE(diff.value("same").toBool(), false);
    const QJsonArray changes = diff.value("changes").toArray();
    QCOMPARE(changes.size(), 1);
    const QJsonObject change = changes[0].toObject();
    QCOMPARE(change.value("table").toString(), QStringLiteral("enemies"));
    QCOMPARE(change.value("key").toObject(), (QJsonObject{{"index", 3}}));
    QCOMPARE(change.value("row").toString(), QStringLiteral("3 Gato"));
    QCOMPARE(change.value("field").toString(), QStringLiteral("hp"));
    QCOMPARE(change.value("before").toInt(), hp);
    QCOMPARE(change.value("after").toInt(), 4608);

    // A shop slot's key has two columns; alike images have no changes.
    b.poke(0xC2EA2, QByteArray(1, char(a.byteAt(0xC2EA2) ^ 1)));
    o = Run({QStringLiteral("diff"), QStringLiteral("--json"), a.path(), b.path(), QStringLiteral("shops")});
    diff = QJsonDocument::fromJson(o.out.toUtf8()).object();
    QCOMPARE(diff.value("changes").toArray()[0].toObject().value("key").toObject(),
             (QJsonObject{{"shop", 2}, {"slot", 3}}));
    // The same images: exit code 0.
    o = Run({QStringLiteral("diff"), QStringLiteral("--json"), a.path(), a.path()});
    QCOMPARE(o.code, 0);
    diff = QJsonDocument::fromJson(o.out.toUtf8()).object();
    QCOMPARE(diff.value("same").toBool(), true);
    QCOMPARE(diff.value("changes").toArray(), QJsonArray());
  }

  void diffRefuses() {
    SyntheticImage a;
    const QString missing = a.folder() + QStringLiteral("/missing.smc");
    Outcome o = Run({QStringLiteral("diff"), a.path(), missing});
    QCOMPARE(o.code, 2);
    QCOMPARE(o.errLines().size(), 1);
    QVERIFY(o.err.contains(missing));
    // "items" is no table.
    o = Run({QStringLiteral("diff"), a.path(), a.path(), QStringLiteral("items")});
    QCOMPARE(o.code, 2);
    QCOMPARE(o.errLines(),
             QStringList{"varnel-tool diff: unknown table 'items' (tables: enemies, characters, money, "
                         "strength, shops)"});
  }

  // --- JSON and CSV as files hold them

  void jsonValues() {
    // A string with every kind of escape, numbers, booleans, null and an empty object, read by the
    // project's own JSON reader.
    const JsonDocument document = ReadJson(QStringLiteral(
        "{\"s\": \"a\\\"b\\\\c\\/d\\n\\u00e9\\ud83d\\ude00\", \"n\": [-0, 12.5e-1, 1E3],\n \"t\": true, "
        "\"f\": false, \"z\": null, \"o\": {}}"));
    QVERIFY(document.problems.isEmpty());
    const JsonValue& root = document.root;
    QCOMPARE(root.members.size(), std::size_t(6));
    QCOMPARE(root.member(u"s")->text, QString::fromUtf8("a\"b\\c/d\n\xC3\xA9\xF0\x9F\x98\x80"));
    QCOMPARE(root.member(u"n")->items.size(), std::size_t(3));
    // Numbers keep their text as written, not a converted value.
    QCOMPARE(root.member(u"n")->items[1].text, QStringLiteral("12.5e-1"));
    QCOMPARE(root.member(u"t")->boolean, true);
    // Lines count from 1; "t" stands after the first line end.
    QCOMPARE(root.member(u"t")->line, qsizetype(2));
    QVERIFY(root.member(u"z")->type == JsonValue::Type::Null);
    QVERIFY(root.member(u"o")->type == JsonValue::Type::Object);
    // An absent member gives nullptr.
    QCOMPARE(root.member(u"missing"), nullptr);
  }

  void jsonProblems_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("problem");
    // Nesting stops at 64 levels, so 100000 brackets end in one problem instead of a crash.
    QTest::newRow("deep nesting ends, no crash")
        << QString(100000, u'[') << "line 1, column 66: values nested more than 64 deep";
    // A raw line end inside a string counts as a control character, placed at column 4: '[' is 1,
    // the quote 2, 'a' 3.
    QTest::newRow("line end inside a string") << "[\"a\nb\"]"
                                              << "line 1, column 4: a control character inside a string";
    QTest::newRow("unknown escape") << "[\"\\x\"]"
                                    << "line 1, column 3: '\\x' is no escape";
    QTest::newRow("short \\u") << "[\"\\u12\"]"
                               << "line 1, column 3: '\\u' needs four hex digits";
    QTest::newRow("bare word") << "{\"a\": yes}"
                               << "line 1, column 7: 'y' cannot start a value";
    QTest::newRow("trailing comma") << "[1,]"
                                    << "line 1, column 4: ']' cannot start a value";
    QTest::newRow("two values") << "{} {}"
                                << "line 1, column 4: more text after the JSON value";
    QTest::newRow("nothing after a colon") << "{\"a\":"
                                           << "line 1, column 6: the file ends where a value should be";
    // \\u takes exactly four hex digits, and a surrogate only as half of a pair.
    QTest::newRow("\\u with blanks") << "[\"\\u 12 \"]"
                                     << "line 1, column 3: '\\u' needs four hex digits";
    QTest::newRow("\\u with a sign") << "[\"\\u+12a\"]"
                                     << "line 1, column 3: '\\u' needs four hex digits";
    QTest::newRow("\\u with 0x") << "[\"\\u0x1F\"]"
                                 << "line 1, column 3: '\\u' needs four hex digits";
    QTest::newRow("lone first half")
        << "[\"ab\\ud83d\"]"
        << "line 1, column 5: '\\ud83d' is the first half of a surrogate pair, with "
           "no second half after it";
    QTest::newRow("first half before another character")
        << "[\"\\uD83D\\u0041\"]"
        << "line 1, column 3: '\\uD83D' is the first half of a surrogate pair, with no second half after it";
    QTest::newRow("lone second half")
        << "[\"\\uDE00\"]"
        << "line 1, column 3: '\\uDE00' is the second half of a surrogate pair, "
           "with no first half before it";
    // A backslash followed by a line end is shown escaped, so the problem stays on one line.
    QTest::newRow("a line end after a backslash stays on the line")
        << "[\"\\\n\"]"
        << "line 1, column 3: '\\\\n' is no escape";
    // The emoji is one column: '[' is 1, the quote 2, the emoji 3, the quote 4, the comma 5, the
    // blank 6 and 'x' 7.
    QTest::newRow("columns count characters")
        << QString::fromUtf8("[\"\xF0\x9F\x98\x80\", x]") << "line 1, column 7: 'x' cannot start a value";
    QTest::newRow("a point without digits") << "[1.]"
                                            << "line 1, column 4: digits should follow the decimal point";
  }
  void jsonProblems() {
    QFETCH(QString, text);
    QFETCH(QString, problem);
    const JsonDocument document = ReadJson(text);
    // The reader stops at its first problem, so each text gives exactly one.
    QCOMPARE(document.problems.size(), 1);
    const JsonProblem& found = document.problems.first();
    QCOMPARE(QStringLiteral("line %1, column %2: %3").arg(found.line).arg(found.column).arg(found.message),
             problem);
  }

  void csvRecords_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QStringList>>("records");
    QTest::addColumn<QList<qsizetype>>("lines");
    // Each row gives the expected records and the line on which each record starts.
    QTest::newRow("plain") << "a,b\n1,2\n"
                           << QList<QStringList>{{"a", "b"}, {"1", "2"}} << QList<qsizetype>{1, 2};
    QTest::newRow("quoted comma, quote and line end")
        << "\"a,1\",\"say \"\"hi\"\"\",\"x\r\ny\"\nz"
        << QList<QStringList>{{"a,1", "say \"hi\"", "x\r\ny"}, {"z"}} << QList<qsizetype>{1, 3};
    QTest::newRow("empty lines left out, empty cells kept")
        << "\n\na,,\n\r\n\"\"\n"
        << QList<QStringList>{{"a", "", ""}, {""}} << QList<qsizetype>{3, 5};
    // A CR alone ends a line.
    QTest::newRow("CR alone") << "a\rb\r" << QList<QStringList>{{"a"}, {"b"}} << QList<qsizetype>{1, 2};
  }
  void csvRecords() {
    QFETCH(QString, text);
    QFETCH(QList<QStringList>, records);
    QFETCH(QList<qsizetype>, lines);
    const CsvText csv = ParseCsv(text);
    QCOMPARE(csv.size(), records.size());
    for (qsizetype r = 0; r < csv.size(); ++r) {
      QCOMPARE(csv[r].cells, records[r]);
      QCOMPARE(csv[r].line, lines[r]);
      QVERIFY(csv[r].problems.isEmpty());
    }
  }

  // Where each cell starts, "line:column", columns in characters.
  void csvPlaces_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("places");
    QTest::newRow("plain") << "a,bc\n1,2" << QStringList{"1:1", "1:3", "2:1", "2:3"};
    // The emoji is one column, so x starts at column 3; with one comma and one semicolon the comma
    // separates, so "x;y" is one cell.
    QTest::newRow("a pair beyond 16 bits is one character")
        << QString::fromUtf8("\xF0\x9F\x98\x80,x;y") << QStringList{"1:1", "1:3"};
    QTest::newRow("a quoted line end moves the cells after it")
        << "\"x\r\ny\",z\nw" << QStringList{"1:1", "2:4", "3:1"};
  }
  void csvPlaces() {
    QFETCH(QString, text);
    QFETCH(QStringList, places);
    QStringList found;
    for (const CsvRecord& record : ParseCsv(text)) {
      for (const CsvPlace& place : record.places)
        found << QStringLiteral("%1:%2").arg(place.line).arg(place.column);
    }
    QCOMPARE(found, places);
  }

  void csvSeparators_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::newRow("commas") << "index,hp\n3,1\n"
                            << ",";
    QTest::newRow("semicolons") << "index;hp\n3;1\n"
                                << ";";
    QTest::newRow("tabs") << "index\thp\n"
                          << "\t";
    // With no separator in the header the comma is chosen, and the comma in the data line does not
    // change that.
    QTest::newRow("one column: a comma") << "money\n1,5\n"
                                         << ",";
    // Only the first non-empty line decides; the commas below it do not count.
    QTest::newRow("only the header counts") << "\n\nindex;hp\n3,1,2,3\n"
                                            << ";";
    QTest::newRow("quoted separators do not count") << "\"a;b;c\",d\n"
                                                    << ",";
    // A tie goes to the comma.
    QTest::newRow("as many of each: a comma") << "a,b;c\n"
                                              << ",";
  }
  void csvSeparators() {
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QCOMPARE(QString(CsvSeparator(text)), separator);
    // An explicit separator overrides detection; commas are then plain characters.
    const CsvText csv = ParseCsv(QStringLiteral("a;b,c;\"d;e\"\n"), u';');
    QCOMPARE(csv.first().cells, (QStringList{"a", "b,c", "d;e"}));
  }

  void csvCellsQuotedOnlyWhenNeeded() {
    // A cell is quoted only when it must be; an apostrophe needs no quotes.
    QCOMPARE(CsvCell(QStringLiteral("Gato")), QStringLiteral("Gato"));
    QCOMPARE(CsvCell(QStringLiteral("Toma's Pop")), QStringLiteral("Toma's Pop"));
    QCOMPARE(CsvCell(QStringLiteral("65,000,000 B.C.")), QStringLiteral("\"65,000,000 B.C.\""));
    // Inner quotes are doubled once the cell is quoted.
    QCOMPARE(CsvCell(QStringLiteral("a \"b\"")), QStringLiteral("\"a \"\"b\"\"\""));
    // Round trip: whatever CsvCell writes, ParseCsv reads back, a line end, a lone CR and an empty
    // cell included.
    for (const QString& cell : {QStringLiteral("x,\"y\"\n"), QStringLiteral("\r"), QString()}) {
      QCOMPARE(ParseCsv(CsvCell(cell) + QStringLiteral(",end")).first().cells, (QStringList{cell, "end"}));
    }
  }

  // Killed after each step of a 9-field import (the backup, the journal,
  // each run, the flush, the journal's removal), the image recovered by
  // `recover` is the old one or the new one, and the backup the old one;
  // also when the file system comes back on another device meanwhile.
  void anImportKilledAnywhereIsWholeOrUndone_data() {
    QTest::addColumn<bool>("otherDevice");
    QTest::newRow("the same device") << false;
    QTest::newRow("another device number") << true;
  }
  void anImportKilledAnywhereIsWholeOrUndone() {
    QFETCH(bool, otherDevice);
    // Nine rows, indexes 7, 14 and so on to 63, with HP 4601 to 4609: one field each.
    QByteArray csv = "index,hp\n";
    for (int i = 1; i <= 9; ++i) csv += QByteArray::number(i * 7) + ',' + QByteArray::number(4600 + i) + '\n';
    // A reference image imported to the end, showing what a finished import writes.
    SyntheticImage changed;
    const QString changedFile = changed.folder() + QStringLiteral("/enemies.csv");
    WriteBytes(changedFile, csv);
    QCOMPARE(Run({kImport, changed.path(), changedFile}).outLines().size(), 10);  // and the checksum's
    // Nine two-byte words.
    QCOMPARE(changed.changedOffsets().size(), 18);                                // nine words

    SyntheticImage image;
    const QString file = image.folder() + QStringLiteral("/enemies.csv");
    WriteBytes(file, csv);
    int undone = 0;
    // ForEachKillPoint runs the action once per step, killing it after that step, and returns the
    // number of steps; the second lambda checks each run, given the step number and whether the
    // run was killed.
    const int steps = ForEachKillPoint(
        [&] {
          // The action counts as finished when the import exits with code 0.
          return Run({kImport, image.path(), file}).code == 0;
        },
        [&](int n, bool killed) {
          // Rewrites the device number the journal records, as if the file system came back on
          // another device; recover must still work.
          if (otherDevice) RewriteJournalNumber(JournalPathFor(image.path()), kJournalDeviceAt, 0xD15C0, 8);
          const Outcome recovered = Run({QStringLiteral("recover"), image.path()});
          QCOMPARE(recovered.code, 0);
          const QByteArray now = image.contents();
          // The image must never hold a mix of old and new bytes.
          QVERIFY2(now == image.original() || now == changed.contents(),
                   qPrintable(QStringLiteral("torn after step %1").arg(n)));
          // Counts the kills that recover rolled back to the old image.
          undone += killed && now == image.original() ? 1 : 0;
          const QString backup = image.path() + QStringLiteral(".bak");
          // A backup, if one exists, holds the old image.
          if (QFile::exists(backup)) QCOMPARE(ReadBytes(backup), image.original());
          // Each step starts again from the original image with no backup.
          ResetFile(image.path(), image.original());
          QFile::remove(backup);
        });
    // More steps than the nine field runs.
    QVERIFY(steps > 9);
    QCOMPARE(undone, steps - 3);  // all but the last run, the flush and the journal's removal
  }

  // The backup (and the journal) are no place for an export, whatever name
  // or link leads there: refused, and the backup stays byte for byte.
  void exportNeverOverTheBackup_data() {
    QTest::addColumn<QString>("way");
    QTest::newRow("the backup by name") << "name";
    QTest::newRow("a symbolic link to the backup") << "symlink";
    QTest::newRow("a hard link to the backup") << "hardlink";
    QTest::newRow("a backup not made yet") << "missing";
    QTest::newRow("the journal's name") << "journal";
  }
  void exportNeverOverTheBackup() {
    QFETCH(QString, way);
    SyntheticImage image;
    const QString backup = image.path() + QStringLiteral(".bak");
    // Every way except "missing" makes a real backup file first.
    if (way != QLatin1String("missing")) QVERIFY(QFile::copy(image.path(), backup));
    QString output = image.folder() + QStringLiteral("/out.csv");
    QString what = QStringLiteral("the image's backup");
    // Both aim -o at the backup's name; for "missing" no such file exists yet.
    if (way == QLatin1String("name") || way == QLatin1String("missing")) output = backup;
    if (way == QLatin1String("symlink")) QVERIFY(QFile::link(backup, output));
    // ::link gives the same file a second name, which a comparison of names alone would not catch.
    if (way == QLatin1String("hardlink"))
      QCOMPARE(::link(QFile::encodeName(backup).constData(), QFile::encodeName(output).constData()), 0);
    if (way == QLatin1String("journal")) {
      // The journal's name, which does not need to exist.
      output = image.path() + QStringLiteral("-journal");
      what = QStringLiteral("the image's journal");
    }
    const Outcome o =
        Run({QStringLiteral("export"), image.path(), QStringLiteral("money"), QStringLiteral("-o"), output});
    QCOMPARE(o.code, 2);
    QCOMPARE(o.errLines(),
             QStringList{
                 QStringLiteral("varnel-tool export: \"%1\" is %2; give -o another file").arg(output, what)});
    // The refused path was not created; in the other cases the backup is unchanged.
    if (way == QLatin1String("missing") || way == QLatin1String("journal"))
      QVERIFY(!QFile::exists(output));
    else
      QCOMPARE(ReadBytes(backup), image.original());
  }

  // A backup's name taken by something that is no copy of the image: the
  // tool never writes without a backup, so it writes nothing and says why.
  void importWithoutAUsableBackupWritesNothing() {
    SyntheticImage image;
    // A folder under the backup's name.
    QVERIFY(QDir(image.folder()).mkdir(QStringLiteral("game.SMC.bak")));
    const QString money = image.folder() + QStringLiteral("/money.csv");
    WriteBytes(money, "money\n4608\n");
    const Outcome o = Run({kImport, image.path(), money});
    QCOMPARE(o.code, 2);
    QCOMPARE(o.errLines(),
             QStringList{QStringLiteral(
                             "varnel-tool import: No backup of \"%1\" could be made: \"%1.bak\" is a folder, "
                             "so it is no copy of the image, and it is left as it is. Nothing was "
                             "written to \"%1\".")
                             .arg(image.path())});
    QCOMPARE(image.contents(), image.original());
  }
};

// A main that runs every slot without a GUI application; the moc include below compiles the
// meta-object code the slots need.
QTEST_GUILESS_MAIN(TestToolTables)
#include "tst_tool_tables.moc"
