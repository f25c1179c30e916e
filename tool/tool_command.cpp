// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tool_command.h"

#include "command_parser.h"

#include "quoted_name.h"

#include <QStringDecoder>

#include <algorithm>

namespace varnel::tool {
namespace {

constexpr int kMostComplaints = 20;  // beyond this a listing helps nobody

const OptionSpec kHelpOption{
    QStringLiteral("--help"), QStringLiteral("-h"), {}, QStringLiteral("show this help")};

QString Program() { return QString::fromLatin1(kToolName); }

QString OptionLabel(const OptionSpec& option) {
  QString label =
      option.shortName.isEmpty() ? option.name : option.shortName + QStringLiteral(", ") + option.name;
  if (!option.valueName.isEmpty()) label += u' ' + option.valueName;
  return label;
}

// Two columns: labels padded to the widest.
void WriteTable(QTextStream& out, const QList<std::pair<QString, QString>>& rows) {
  qsizetype width = 0;
  for (const auto& row : rows) width = std::max(width, row.first.size());
  for (const auto& row : rows) out << "  " << row.first.leftJustified(width + 2) << row.second << '\n';
}

void WriteOverview(QTextStream& out) {
  out << "Usage: " << Program() << " COMMAND [ARGUMENTS]\n\n"
      << "Reads and checks a Chrono Trigger image (.smc), exports its tables as\n"
      << "CSV or JSON and imports them back, compares two images, makes,\n"
      << "applies and shows BPS and IPS patches, and converts dialogue text, from\n"
      << "the command line.\n\n"
      << "Commands:\n";
  QList<std::pair<QString, QString>> rows;
  for (const Command& command : ToolCommands()) rows.append({command.name, command.summary});
  WriteTable(out, rows);
  out << "\nOptions:\n";
  WriteTable(out, {{OptionLabel(kHelpOption),
                    QStringLiteral("show this help; '%1 COMMAND --help' for one command").arg(Program())},
                   {QStringLiteral("-V, --version"), QStringLiteral("show the version")}});
  out << "\nExit status: 0 success, 1 a difference or a failed check, 2 bad usage or\n"
      << "bad input (one line per problem on standard error).\n";
}

void WriteCommandHelp(QTextStream& out, const Command& command) {
  const QString description = command.fullDescription();
  out << "Usage: " << Program() << ' ' << command.synopsis() << "\n\n" << description;
  if (!description.endsWith(u'\n')) out << '\n';
  QList<std::pair<QString, QString>> rows;
  for (const OptionSpec& option : command.options) rows.append({OptionLabel(option), option.help});
  rows.append({OptionLabel(kHelpOption), kHelpOption.help});
  out << "\nOptions:\n";
  WriteTable(out, rows);
}

// The command that `words` begin with, of one word or of two ("patch
// create"), and how many words its name took.
const Command* FindCommand(const QStringList& words, qsizetype& used) {
  for (const Command& command : ToolCommands()) {
    const QStringList name = command.name.split(u' ');
    if (words.mid(0, name.size()) != name) continue;
    used = name.size();
    return &command;
  }
  return nullptr;
}

// The second words of the commands whose name begins with `first` ("create
// apply show" for "patch"); empty when `first` begins none of two words.
QStringList Subcommands(const QString& first) {
  QStringList words;
  for (const Command& command : ToolCommands()) {
    const QStringList name = command.name.split(u' ');
    if (name.size() == 2 && name[0] == first) words << name[1];
  }
  return words;
}

// "patch" alone, or with a word that is none of its commands.
int NoSubcommand(ToolIo& io, const QString& first, const QStringList& words) {
  Complain(io, first,
           QStringLiteral("give one of: %1; see '%2 %3 --help'")
               .arg(words.join(QStringLiteral(", ")), Program(), first));
  return kBadInput;
}

bool IsHelp(const QString& word) { return word == kHelpOption.name || word == kHelpOption.shortName; }

// "patch --help": the commands of the group, as the overview lists them.
int WriteGroupHelp(QTextStream& out, const QString& first) {
  out << "Usage: " << Program() << ' ' << first << " COMMAND [ARGUMENTS]\n\nCommands:\n";
  QList<std::pair<QString, QString>> rows;
  for (const Command& command : ToolCommands()) {
    if (command.name.startsWith(first + u' ')) rows.append({command.name, command.summary});
  }
  WriteTable(out, rows);
  out << "\nSee '" << Program() << ' ' << first << " COMMAND --help' for one command.\n";
  return kSuccess;
}

}  // namespace

QString Invocation::value(const QString& name) const {
  const QStringList given = options.value(name);
  return given.isEmpty() ? QString() : given.back();
}

QString Command::fullDescription() const {
  return descriptionTail ? description + descriptionTail() : description;
}

QString Command::synopsis() const {
  QStringList parts{name};
  parts += operands;
  if (firstRepeats && !operands.isEmpty()) parts[1] += QStringLiteral("...");
  if (optionalOperand.isEmpty() && optionalRepeats && !operands.isEmpty())
    parts.back() += QStringLiteral("...");
  if (!optionalOperand.isEmpty())
    parts << QStringLiteral("[%1%2]").arg(optionalOperand, optionalRepeats ? "..." : "");
  for (const OptionSpec& option : options) {
    parts << QStringLiteral("[%1]").arg(option.valueName.isEmpty() ? option.name
                                                                   : option.name + u' ' + option.valueName);
  }
  return parts.join(u' ');
}

namespace {

// "help", "help COMMAND", "help patch".
int RunHelp(const QStringList& arguments, ToolIo& io) {
  qsizetype used = 0;
  const Command* command = arguments.size() > 1 ? FindCommand(arguments.mid(1), used) : nullptr;
  if (arguments.size() > 1 && !command) {
    if (const QStringList words = Subcommands(arguments[1]); !words.isEmpty()) {
      if (arguments.size() == 2) return WriteGroupHelp(io.out, arguments[1]);
      return NoSubcommand(io, arguments[1], words);
    }
    Complain(io, {},
             QStringLiteral("no command %1; see '%2 --help'").arg(QuotedWord(arguments[1]), Program()));
    return kBadInput;
  }
  if (command)
    WriteCommandHelp(io.out, *command);
  else
    WriteOverview(io.out);
  return kSuccess;
}

// Words that begin no command: a group ("patch") without its command, or a
// mistake.
int RunNoCommand(const QStringList& arguments, ToolIo& io) {
  const QString& first = arguments.front();
  if (const QStringList words = Subcommands(first); !words.isEmpty()) {
    if (std::any_of(arguments.begin() + 1, arguments.end(), IsHelp)) return WriteGroupHelp(io.out, first);
    return NoSubcommand(io, first, words);
  }
  const QString what = first.startsWith(u'-') ? QStringLiteral("option") : QStringLiteral("command");
  Complain(io, {}, QStringLiteral("unknown %1 %2; see '%3 --help'").arg(what, QuotedWord(first), Program()));
  return kBadInput;
}

}  // namespace

int RunTool(const QStringList& arguments, ToolIo& io) {
  if (arguments.isEmpty()) {
    Complain(io, {}, QStringLiteral("no command given; see '%1 --help'").arg(Program()));
    return kBadInput;
  }
  const QString& first = arguments.front();
  if (IsHelp(first)) {
    WriteOverview(io.out);
    return kSuccess;
  }
  if (first == u"--version" || first == u"-V") {
    io.out << Program() << ' ' << VARNEL_VERSION << '\n';
    return kSuccess;
  }
  if (first == u"help") return RunHelp(arguments, io);
  qsizetype used = 0;
  const Command* command = FindCommand(arguments, used);
  if (!command) return RunNoCommand(arguments, io);
  Invocation call;
  switch (ParseCommand(*command, arguments.mid(used), call, io)) {
    case Parsed::Help: WriteCommandHelp(io.out, *command); return kSuccess;
    case Parsed::Error: return kBadInput;
    case Parsed::Run: break;
  }
  return command->run(call, io);
}

void Complain(ToolIo& io, const QString& command, const QString& message) {
  io.err << Program();
  if (!command.isEmpty()) io.err << ' ' << command;
  io.err << ": " << message << '\n';
}

void ComplainAll(ToolIo& io, const QString& command, const QStringList& messages) {
  ComplainEach(io, command, messages.size(), [&](qsizetype i) { return messages[i]; });
}

void ComplainEach(ToolIo& io, const QString& command, qsizetype count,
                  const std::function<QString(qsizetype)>& line) {
  for (qsizetype i = 0; i < count && i < kMostComplaints; ++i) Complain(io, command, line(i));
  if (count > kMostComplaints) {
    Complain(io, command, QStringLiteral("and %1 more like these").arg(count - kMostComplaints));
  }
}

QString AsClause(QString sentence) {
  if (sentence.endsWith(u'.') && !sentence.endsWith(QStringLiteral("..."))) sentence.chop(1);
  if (sentence.size() > 1 && sentence[0].isUpper() && !sentence[1].isUpper())
    sentence[0] = sentence[0].toLower();
  return sentence;
}

QString TextPosition(QStringView text, qsizetype index) { return TextPositions(text).at(index); }

TextPositions::TextPositions(QStringView text) : text_(text), severalLines_(text.contains(u'\n')) {}

QString TextPositions::at(qsizetype index) {
  index = std::clamp<qsizetype>(index, 0, text_.size());
  if (index < index_) *this = TextPositions(text_);  // asked out of order: count again
  for (; index_ < index; ++index_) {
    if (text_[index_] == u'\n') {
      ++line_;
      column_ = 1;
    } else if (!text_[index_].isLowSurrogate()) {
      ++column_;  // a pair is one character
    }
  }
  if (!severalLines_) return QStringLiteral("column %1").arg(column_);
  return QStringLiteral("line %1, column %2").arg(line_).arg(column_);
}

bool ReadInputText(ToolIo& io, const QString& command, QString& text) {
  const Result<QByteArray> bytes = io.readInput ? io.readInput(-1) : Result<QByteArray>(QByteArray());
  if (!bytes) {
    Complain(io, command, QStringLiteral("cannot read standard input: %1").arg(bytes.message()));
    return false;
  }
  QStringDecoder utf8(QStringDecoder::Utf8);  // skips a leading byte-order mark
  text = utf8(*bytes);
  if (utf8.hasError()) {
    Complain(io, command, QStringLiteral("standard input is not UTF-8 text"));
    return false;
  }
  if (text.endsWith(u"\r\n"))
    text.chop(2);
  else if (text.endsWith(u'\n'))
    text.chop(1);
  return true;
}

}  // namespace varnel::tool
