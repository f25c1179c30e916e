// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "command_parser.h"

#include "quoted_name.h"

#include <QCommandLineParser>

#include <optional>

namespace varnel::tool {
namespace {

// QCommandLineParser takes every word that starts with a dash for an
// option; this tool takes "-", "- 5" and "-5" for operands. Such a word
// goes to the parser behind this mark, which no command line can hold (a
// lone half of a surrogate pair), and comes back without it.
constexpr QChar kOperandMark(0xDC00);

QString Mark(const QString& word) { return kOperandMark + word; }
QString Unmarked(const QString& word) { return word.startsWith(kOperandMark) ? word.mid(1) : word; }
QStringList Unmarked(const QStringList& words) {
  QStringList plain;
  plain.reserve(words.size());
  for (const QString& word : words) plain << Unmarked(word);
  return plain;
}

// "--name", "--name=value", "-x", "-xvalue".
bool LooksLikeOption(const QString& word) {
  if (word.startsWith(u"--")) return word.size() == 2 || word[2].isLetter();
  return word.size() >= 2 && word[0] == u'-' && word[1].isLetter();
}

QString Program() { return QString::fromLatin1(kToolName); }

const QCommandLineOption& HelpOption() {
  static const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
  return help;
}

// The parser's names of an option: "o" and "output" for -o, --output.
QStringList ParserNames(const OptionSpec& option) {
  QStringList names;
  if (!option.shortName.isEmpty()) names << option.shortName.mid(1);
  names << option.name.mid(2);
  return names;
}

// The name a word gives an option: "o" for "-o", "format" for "--format=json".
QStringView BareName(QStringView word) {
  if (const qsizetype equals = word.indexOf(u'='); equals >= 0) word = word.first(equals);
  while (word.startsWith(u'-')) word = word.sliced(1);
  return word;
}

// The option that `word` names, or nullptr.
const OptionSpec* OptionOfWord(const Command& command, QStringView word) {
  const QStringView name = BareName(word);
  for (const OptionSpec& option : command.options) {
    if (ParserNames(option).contains(name)) return &option;
  }
  return nullptr;
}

// The words as the parser is to see them: operands that look like options
// marked, and "-oFILE" split into "-o" "FILE" as getopt reads it (the
// parser takes single-dash words as long names).
QStringList ParserWords(const Command& command, const QStringList& words) {
  QStringList prepared{command.name};  // the parser skips the first word, the program's name
  bool optionsEnded = false;
  for (const QString& word : words) {
    if (word.startsWith(kOperandMark) ||
        (word.startsWith(u'-') && (optionsEnded || !LooksLikeOption(word)))) {
      prepared << Mark(word);
      continue;
    }
    optionsEnded = optionsEnded || word == u"--";
    const OptionSpec* shortOption = optionsEnded || word.startsWith(u"--") || word.size() <= 2
                                        ? nullptr
                                        : OptionOfWord(command, word.first(2));
    if (shortOption && !shortOption->valueName.isEmpty() && shortOption->shortName == word.first(2)) {
      prepared << word.first(2) << Mark(word.mid(2));
      continue;
    }
    prepared << word;
  }
  return prepared;
}

// The first option word that names `name` ("--fx=1" for "fx").
QString WordNaming(const QStringList& words, const QString& name) {
  for (const QString& word : words) {
    if (word == u"--") break;
    if (word.startsWith(u'-') && BareName(word) == name) return word;
  }
  return name;
}

// What was wrong, as the line to complain with.
QString ParseError(const Command& command, const QCommandLineParser& parser, const QStringList& words) {
  if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty()) {
    return QStringLiteral("unknown option %1").arg(QuotedWord(WordNaming(words, unknown.first())));
  }
  // Otherwise a flag was given a value, or the last word lacks its value.
  for (const QString& word : words) {
    if (word == u"--") break;
    if (!word.startsWith(u'-') || !word.contains(u'=')) continue;
    if (HelpOption().names().contains(BareName(word)))
      return QStringLiteral("option '--help' takes no value");
    const OptionSpec* option = OptionOfWord(command, word);
    if (option && option->valueName.isEmpty())
      return QStringLiteral("option '%1' takes no value").arg(option->name);
  }
  const QString last = words.value(words.size() - 1);
  const OptionSpec* option = OptionOfWord(command, last);
  return QStringLiteral("option %1 needs a value (%2)")
      .arg(QuotedWord(last), option ? option->valueName : QStringLiteral("a value"));
}

// The operands, or the line saying how their count is wrong.
std::optional<QString> OperandError(const Command& command, const QStringList& operands) {
  const qsizetype required = command.operands.size();
  if (operands.size() < required) return QStringLiteral("missing %1").arg(command.operands[operands.size()]);
  const qsizetype allowed = command.optionalOperand.isEmpty() ? required : required + 1;
  if (command.optionalRepeats || command.firstRepeats || operands.size() <= allowed) return std::nullopt;
  QString line = QStringLiteral("unexpected argument %1").arg(QuotedWord(operands[allowed]));
  if (!command.tooManyHint.isEmpty()) {
    QString hint = command.tooManyHint;
    line += QStringLiteral(" (%1)").arg(hint.replace(QStringLiteral("%1"), QuotedWord(operands[allowed])));
  }
  return line;
}

}  // namespace

Parsed ParseCommand(const Command& command, const QStringList& words, Invocation& call, ToolIo& io) {
  QCommandLineParser parser;
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.addOption(HelpOption());
  for (const OptionSpec& option : command.options) {
    parser.addOption(QCommandLineOption(ParserNames(option), option.help, option.valueName));
  }
  const QString see = QStringLiteral("; see '%1 %2 --help'").arg(Program(), command.name);
  if (!parser.parse(ParserWords(command, words))) {
    Complain(io, command.name, ParseError(command, parser, words) + see);
    return Parsed::Error;
  }
  if (parser.isSet(HelpOption())) return Parsed::Help;

  call.command = command.name;
  call.operands = Unmarked(parser.positionalArguments());
  if (const std::optional<QString> wrong = OperandError(command, call.operands)) {
    Complain(io, command.name, *wrong + see);
    return Parsed::Error;
  }
  for (const OptionSpec& option : command.options) {
    if (!parser.isSet(option.name.mid(2))) continue;
    call.options[option.name] =
        option.valueName.isEmpty() ? QStringList{QString()} : Unmarked(parser.values(option.name.mid(2)));
  }
  return Parsed::Run;
}

}  // namespace varnel::tool
