// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_commands.h"

#include "dialogue_decoder.h"
#include "dialogue_encoder.h"
#include "hex_bytes.h"
#include "rom_header.h"
#include "token_table.h"

namespace varnel::tool {
namespace {

// TEXT when given, standard input otherwise.
bool InputText(const Invocation& call, ToolIo& io, QString& text) {
  if (!call.operands.isEmpty()) {
    text = call.operands[0];
    return true;
  }
  return ReadInputText(io, call.command, text);
}

int RunEncode(const Invocation& call, ToolIo& io) {
  QString text;
  if (!InputText(call, io, text)) return kBadInput;
  const QString crlf = DialogueLineBreaks(text);
  if (!call.has(QStringLiteral("--hex"))) {
    io.out << EncodeDialogue(crlf).tokens << '\n';
    return kSuccess;
  }
  // The same bytes, and the same refusals, as the text helper's Copy as Hex Bytes.
  const HexBytes hex = EncodeHexBytes(crlf);
  if (hex.unconverted) {
    Complain(
        io, call.command,
        QStringLiteral("%1: %2 has no byte in the game's text; no rule converts it")
            .arg(TextPosition(crlf, hex.unconverted->index), ShownInMessage(hex.unconverted->character)));
    return kBadInput;
  }
  io.out << hex.hex << '\n';
  return kSuccess;
}

int RunDecode(const Invocation& call, ToolIo& io) {
  QString input;
  if (!InputText(call, io, input)) return kBadInput;
  const DecodeResult decoded = DecodeDialogue(input);
  // A long input may hold a problem in every character: only the lines
  // shown are made, each position counted on from the one before.
  TextPositions positions(input);
  if (!decoded.ok()) {
    ComplainEach(io, call.command, decoded.problemCount, [&](qsizetype i) {
      const DecodeProblem& problem = decoded.problems[i];
      return QStringLiteral("%1: %2").arg(positions.at(problem.position), problem.message(input));
    });
    return kBadInput;
  }
  // Kept bytes are no failure: the text holds them as tokens, which encode
  // back to the same bytes. Still, say so.
  ComplainEach(io, call.command, decoded.unknownCount, [&](qsizetype i) {
    const UnknownByte& unknown = decoded.unknown[i];
    return QStringLiteral("%1: byte %2 has no English text; kept as %3")
        .arg(positions.at(unknown.position), HexNumber(unknown.byte, 2), TokenText(unknown.byte));
  });
  io.out << decoded.text << '\n';
  return kSuccess;
}

}  // namespace

Command EncodeCommand() {
  Command c;
  c.name = QStringLiteral("encode");
  c.summary = QStringLiteral("English dialogue to the game's text tokens, as Varnel_Text does");
  c.description = QStringLiteral(
      "Encodes TEXT, or standard input when no TEXT is given, into the game's\n"
      "text tokens, exactly as Varnel_Text does: \"Hi!\" gives <A7><C2><DE>.\n"
      "Line breaks count as the game's CR LF. From standard input the line end\n"
      "that ends the last line is not part of the text. A character no rule\n"
      "converts stays in place among the tokens.\n"
      "\n"
      "With --hex it prints the bytes as hex pairs for a hex editor (A7 C2 DE)\n"
      "and refuses, naming its line and column, a text with a character no\n"
      "rule converts.\n"
      "\n"
      "Quote a TEXT with spaces; put -- before a TEXT that begins with a dash.\n");
  c.optionalOperand = QStringLiteral("TEXT");
  c.tooManyHint = QStringLiteral("encode takes one TEXT; quote a text with spaces");
  c.options = {
      {QStringLiteral("--hex"), {}, {}, QStringLiteral("print hex pairs (13 DE EF) instead of tokens")}};
  c.run = RunEncode;
  return c;
}

Command DecodeCommand() {
  Command c;
  c.name = QStringLiteral("decode");
  c.summary = QStringLiteral("the game's text tokens or hex pairs back to English");
  c.description = QStringLiteral(
      "Decodes TOKENS, or standard input when none are given, back to English,\n"
      "line breaks as LF: the inverse of encode. TOKENS are either tokens as\n"
      "encode and Varnel_Text write them (<A7><C2><DE>) or hex pairs as a hex\n"
      "editor copies them (A7 C2 DE); spaces and line ends between them do not\n"
      "matter. Characters among tokens that no rule converts are kept, as the\n"
      "encoder keeps them.\n"
      "\n"
      "A byte with no English text (a control code of the game) is kept as its\n"
      "token, which encode turns back into the same byte, and named on standard\n"
      "error. Anything else that is neither a token nor a hex pair is refused,\n"
      "with its line and column, and nothing is printed.\n");
  c.optionalOperand = QStringLiteral("TOKENS");
  c.tooManyHint = QStringLiteral("decode takes one TOKENS text; quote hex pairs with spaces");
  c.run = RunDecode;
  return c;
}

}  // namespace varnel::tool
