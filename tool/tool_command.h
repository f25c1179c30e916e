// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command framework of varnel-tool: each subcommand declares its
// operands and options once; parsing, --help and usage errors follow from
// that, so a new command is one more entry in ToolCommands().

#include "result.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>

namespace varnel::tool {

inline constexpr char kToolName[] = "varnel-tool";

enum ExitCode : int {
  kSuccess = 0,
  kDifferent = 1,  // the answer is "different", or a check failed
  kBadInput = 2,   // bad usage or bad input
};

// Where a command reads and writes: the process's streams, or buffers in tests.
struct ToolIo {
  QTextStream& out;
  QTextStream& err;
  // Standard input: all of it, or at most `most` bytes when `most` is not
  // negative; fails saying why it cannot be read.
  std::function<Result<QByteArray>(qint64 most)> readInput;
  // Standard input as bytes no one types (a patch): at most `most` of them,
  // refused when it is a terminal and given up, as a FIFO is, when nothing
  // comes for a while; fails saying why.
  std::function<Result<QByteArray>(qint64 most)> readInputBytes;
};

struct OptionSpec {
  QString name;       // "--format"
  QString shortName;  // "-o", or empty
  QString valueName;  // "FILE"; empty for a flag
  QString help;
};

// The words after `varnel-tool COMMAND`, sorted out.
struct Invocation {
  QString command;
  QMap<QString, QStringList> options;  // by long name; a flag holds one empty value
  QStringList operands;

  bool has(const QString& name) const { return options.contains(name); }
  QString value(const QString& name) const;  // the last one given
};

struct Command {
  QString name;
  QString summary;      // one line for the overview
  QString description;  // the body of `--help`, lines wrapped by hand
  // The rest of it when it is read from tables: made for `--help` only, so
  // that no other run of the tool pays for building them.
  std::function<QString()> descriptionTail;
  QStringList operands;          // required, in order: "IMAGE"
  QString optionalOperand;       // "TEXT", or empty
  bool optionalRepeats = false;  // it, or else the last required operand, repeats: TABLE..., FILE...
  bool firstRepeats = false;     // the first required operand repeats: PATCH... IMAGE
  QString tooManyHint;           // added to the "unexpected argument" line; %1 is that argument, quoted
  QList<OptionSpec> options;     // --help is always there
  std::function<int(const Invocation&, ToolIo&)> run;

  QString synopsis() const;         // "checksum IMAGE [--fix]"
  QString fullDescription() const;  // description and its tail
};

// Every command, in the order the overview lists them (command_registry.cpp).
const QList<Command>& ToolCommands();

// Runs varnel-tool with `arguments` (without the program name).
int RunTool(const QStringList& arguments, ToolIo& io);

// One problem, one line on standard error: "varnel-tool info: ...".
void Complain(ToolIo& io, const QString& command, const QString& message);
// Lists at most a screenful of `messages`, then how many more there were.
void ComplainAll(ToolIo& io, const QString& command, const QStringList& messages);
// The same for `count` problems whose lines `line(i)` makes: only those
// listed are made.
void ComplainEach(ToolIo& io, const QString& command, qsizetype count,
                  const std::function<QString(qsizetype)>& line);

// A library's sentence ("The patch is damaged: ....") as the first clause
// of a tool line that goes on after it ("; nothing written"): no final
// period, and a small first letter unless its word is an acronym (BPS).
QString AsClause(QString sentence);

// "column 7", or "line 2, column 7" in a text of several lines; columns
// count characters as a user sees them, from 1.
QString TextPosition(QStringView text, qsizetype index);

// The same for many places of one text, asked for from first to last: each
// costs only the text since the one before, so naming every problem of a
// long text stays linear.
class TextPositions {
 public:
  explicit TextPositions(QStringView text);
  QString at(qsizetype index);

 private:
  QStringView text_;
  bool severalLines_;
  qsizetype index_ = 0;
  qsizetype line_ = 1;
  qsizetype column_ = 1;
};

// Standard input as text: UTF-8, without a byte-order mark and without the
// one line end that ends the last line. False, with a complaint, when it
// cannot be read or is not UTF-8.
bool ReadInputText(ToolIo& io, const QString& command, QString& text);

}  // namespace varnel::tool
