// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The game's text tokens back to English: the inverse of EncodeDialogue.
// Every byte the encoder produces stands for exactly one text, so decoding
// the encoding of a text the encoder fully converts gives that text back
// (line breaks as LF). Both quote bytes give the one double quote.

#include <QList>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace varnel {

// The English text of one byte, line breaks as LF; nothing for a byte that
// no rule of the encoder produces.
std::optional<QString> DialogueTextOf(std::uint8_t byte);

// Input that is neither tokens nor hex pairs: `length` characters from
// `position`, the index of its first character in the input. Only where it
// is and what kind it is are kept; the message is made when it is shown.
struct DecodeProblem {
  enum class Kind : std::uint8_t {
    BrokenToken,    // "<1G>"
    OutsideTokens,  // a character the encoder never leaves bare, among tokens
    NotHexDigit,    // in hex pairs
    OddHexDigits,   // a group of hex digits of odd length
  };
  qsizetype position = 0;
  qsizetype length = 0;
  Kind kind = Kind::BrokenToken;

  // "'<1G>' is not a token like <A7>"; `input` is the text decoded.
  QString message(QStringView input) const;
};

// A byte with no English text. It stays in the text as its token, which the
// encoder passes through as that same byte.
struct UnknownByte {
  qsizetype position = 0;
  std::uint8_t byte = 0;
};

// Far more problems or unknown bytes than anyone reads are counted, not
// kept: an input can hold one in every character.
inline constexpr qsizetype kMostKeptProblems = 1000;

struct DecodeResult {
  QString text;                   // complete only when there is no problem
  QList<DecodeProblem> problems;  // the first kMostKeptProblems, in input order
  QList<UnknownByte> unknown;     // the first kMostKeptProblems, in input order
  qsizetype problemCount = 0;     // all of them
  qsizetype unknownCount = 0;
  bool ok() const { return problemCount == 0; }
};

// A character that some one-character rule of the encoder converts wherever
// it stands: a text of these alone (and CR LF pairs) encodes to tokens only.
bool AlwaysEncoded(QChar c);

// A character as messages name it by its code: "U+0009", "U+1F600".
QString CharacterCode(char32_t c);

// A piece of input as a message shows it: in quotes, characters that do not
// show (a tab, a no-break space) by their code, "U+0009".
QString ShownInMessage(QStringView text);

// Tokens ("<13><DE>") when the input holds a "<", otherwise hex pairs
// ("13 DE", "13DE"), as a hex editor copies them.
//  - Tokens: spaces and line ends between tokens are layout and ignored.
//    Characters the encoder cannot convert (a parenthesis, a tab, an
//    accented letter) are kept, as the encoder keeps them in its output;
//    a bare character that it always converts is a problem, since it
//    cannot come from the encoder.
//  - Hex pairs: groups of hex digits of even length, separated by white
//    space; either case.
DecodeResult DecodeDialogue(QStringView input);

}  // namespace varnel
