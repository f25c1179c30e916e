// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogue_decoder.h"

#include "token_table.h"

#include <array>
#include <bitset>

namespace varnel {
namespace {

constexpr int kTokenLength = 4;  // "<", two hex digits, ">"

// textOf maps each byte to its English text, or holds nothing for a byte no rule produces.
// converted marks the ASCII characters that a one-character rule always turns into a token.
struct Decoder {
  std::array<std::optional<QString>, 256> textOf;
  std::bitset<128> converted;  // characters the encoder never leaves bare
};

Decoder BuildDecoder() {
  Decoder d;
  // The first rule of a byte is the one the encoder can reach; the table
  // gives no byte to two texts, which the tests hold it to.
  auto add = [&](std::uint8_t byte, QString text) {
    if (!d.textOf[byte]) d.textOf[byte] = std::move(text);
  };
  for (const TokenRule& rule : TokenTable()) {
    QString text = rule.find;
    // `text` is a copy, so replace() rewrites only the copy. The CR LF of a find text decodes as
    // LF, while rule.find keeps its CR LF.
    add(rule.byte, text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Only one-character ASCII find texts mark a character as converted. The characters of longer
    // find texts can still stand bare wherever the longer text does not match.
    if (rule.find.size() == 1 && rule.find[0].unicode() < 128) d.converted.set(rule.find[0].unicode());
  }
  for (char16_t c = 0; c < 128; ++c) {
    if (const auto byte = FinalWalkByte(QChar(c))) {
      add(*byte, QString(QChar(c)));
      d.converted.set(c);
    }
  }
  // Both quote bytes decode to the one double quote. Because add() keeps the first text given to a
  // byte, a table rule for either byte would win over these.
  add(kOpeningQuoteByte, QStringLiteral("\""));
  add(kClosingQuoteByte, QStringLiteral("\""));
  d.converted.set(u'"');
  return d;
}

const Decoder& TheDecoder() {
  // The static is built on the first call only. C++ makes concurrent first callers wait for that
  // one build.
  static const Decoder decoder = BuildDecoder();
  return decoder;
}

// Tab counts as layout here, but DecodeTokens keeps it as text. Only DecodeHexPairs uses tab as a
// separator.
bool IsLayout(QChar c) { return c == u' ' || c == u'\r' || c == u'\n' || c == u'\t'; }

// Output appends decoded text to a DecodeResult. It counts every problem and unknown byte, but
// stores only the first kMostKeptProblems of each.
class Output {
 public:
  explicit Output(DecodeResult& result) : result_(result), decoder_(TheDecoder()) {}

  void addByte(std::uint8_t byte, qsizetype position) {
    if (const std::optional<QString>& text = decoder_.textOf[byte]) {
      result_.text += *text;
    } else {
      // An unknown byte is written back as its own token, which the encoder passes through as that
      // same byte. This keeps a round trip exact.
      const std::array<char16_t, 4> token = TokenChars(byte);
      result_.text += QStringView(token.data(), token.size());
      // The count is compared before it is incremented, so exactly the first kMostKeptProblems
      // entries are stored while the count keeps the full total.
      if (result_.unknownCount++ < kMostKeptProblems) result_.unknown.append({position, byte});
    }
  }
  void addKept(QStringView characters) { result_.text += characters; }
  void addProblem(qsizetype position, qsizetype length, DecodeProblem::Kind kind) {
    if (result_.problemCount++ < kMostKeptProblems) result_.problems.append({position, length, kind});
  }
  bool alwaysEncoded(QChar c) const { return c.unicode() < 128 && decoder_.converted[c.unicode()]; }

 private:
  DecodeResult& result_;
  const Decoder& decoder_;
};

// The byte of the token at `i`, which starts with "<", or -1.
int TokenByte(QStringView in, qsizetype i) {
  // The length check comes first, so in[i + 3] is never read past the end. Example: "<A7>" gives
  // 10 * 16 + 7 = 167.
  if (i + kTokenLength > in.size() || in[i + 3] != u'>') return -1;
  const int high = HexDigitValue(in[i + 1]);
  const int low = HexDigitValue(in[i + 2]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Where the run of characters from `i` that `belongs` takes ends.
template <typename Belongs>
qsizetype RunEnd(QStringView in, qsizetype i, Belongs belongs) {
  while (i < in.size() && belongs(in[i])) ++i;
  return i;
}

void DecodeTokens(QStringView in, DecodeResult& result) {
  Output out(result);
  const qsizetype n = in.size();
  for (qsizetype i = 0; i < n;) {
    const QChar c = in[i];
    if (c == u'<') {
      if (const int byte = TokenByte(in, i); byte >= 0) {
        out.addByte(std::uint8_t(byte), i);
        i += kTokenLength;
        continue;
      }
      // The broken token: up to the next token or layout, at most a token long.
      qsizetype end = i + 1;
      // Examples: "<1G>" ends at the ">", length 4. "<1 x" stops at the space, length 2. "<<A7>"
      // stops at the second "<", length 1, so the valid token after it still decodes.
      while (end < n && end - i < kTokenLength && in[end] != u'<' && !IsLayout(in[end])) {
        if (in[end++] == u'>') break;
      }
      out.addProblem(i, end - i, DecodeProblem::Kind::BrokenToken);
      i = end;
    } else if (IsLayout(c) && c != u'\t') {
      ++i;  // tokens may be spaced or wrapped; the encoder emits no bare space or line end
    } else if (out.alwaysEncoded(c)) {
      // RunEnd starts at i + 1 because c already qualifies. The whole bare run is reported as one
      // problem.
      const qsizetype end = RunEnd(in, i + 1, [&](QChar k) { return out.alwaysEncoded(k) && !IsLayout(k); });
      out.addProblem(i, end - i, DecodeProblem::Kind::OutsideTokens);
      i = end;
    } else {
      // The encoder leaves such characters where they were.
      const qsizetype end = RunEnd(in, i + 1, [&](QChar k) {
        // A kept run stops at a "<", at layout other than tab, or at a character the encoder
        // always converts. Each of these needs its own branch above.
        return k != u'<' && (!IsLayout(k) || k == u'\t') && !out.alwaysEncoded(k);
      });
      out.addKept(in.sliced(i, end - i));
      i = end;
    }
  }
}

// The input is split into groups at layout characters. A group with a problem adds no bytes at
// all. Example: "13DE 7" gives bytes 0x13 and 0xDE, then an OddHexDigits problem for "7".
void DecodeHexPairs(QStringView in, DecodeResult& result) {
  Output out(result);
  const qsizetype n = in.size();
  for (qsizetype i = 0; i < n;) {
    if (IsLayout(in[i])) {
      ++i;
      continue;
    }
    qsizetype end = i;
    while (end < n && !IsLayout(in[end])) ++end;
    const QStringView group = in.sliced(i, end - i);
    qsizetype bad = 0;
    while (bad < group.size() && HexDigitValue(group[bad]) >= 0) ++bad;
    if (bad < group.size()) {
      // Only the first non-hex character is reported, not the whole group.
      out.addProblem(i + bad, CharacterLength(group, bad), DecodeProblem::Kind::NotHexDigit);
    } else if (group.size() % 2 != 0) {
      out.addProblem(i, group.size(), DecodeProblem::Kind::OddHexDigits);
    } else {
      for (qsizetype k = 0; k < group.size(); k += 2) {
        out.addByte(std::uint8_t(HexDigitValue(group[k]) * 16 + HexDigitValue(group[k + 1])), i + k);
      }
    }
    i = end;
  }
}

}  // namespace

std::optional<QString> DialogueTextOf(std::uint8_t byte) { return TheDecoder().textOf[byte]; }

// `input` must be the same text that was decoded, since the problem's position and length slice
// it. OddHexDigits leaves the switch and uses the final return.
QString DecodeProblem::message(QStringView input) const {
  const QString shown = ShownInMessage(input.sliced(position, length));
  switch (kind) {
    case Kind::BrokenToken: return QStringLiteral("%1 is not a token like <A7>").arg(shown);
    case Kind::OutsideTokens:
      return QStringLiteral("%1 stands outside the tokens, where the encoder never leaves it").arg(shown);
    case Kind::NotHexDigit:
      return QStringLiteral("%1 is neither a hex digit nor part of a token like <A7>").arg(shown);
    case Kind::OddHexDigits: break;
  }
  return QStringLiteral("%1 is not a whole number of hex pairs").arg(shown);
}

bool AlwaysEncoded(QChar c) { return c.unicode() < 128 && TheDecoder().converted[c.unicode()]; }

QString CharacterCode(char32_t c) {
  // rightJustified pads to at least four digits and does not cut longer codes. Examples: 9 gives
  // "U+0009", and 0x1F600 gives "U+1F600".
  return QStringLiteral("U+%1").arg(QString::number(quint32(c), 16).toUpper().rightJustified(4, u'0'));
}

QString ShownInMessage(QStringView text) {
  QString shown;
  bool visible = true;
  // toUcs4 joins surrogate pairs, so a character outside the BMP is shown or named as one code.
  const QList<uint> characters = text.toUcs4();
  for (const char32_t c : characters) {
    if (QChar::isPrint(c) && (c == U' ' || !QChar::isSpace(c))) {
      shown += QString::fromUcs4(&c, 1);
    } else {
      shown += CharacterCode(c);
      visible = false;
    }
  }
  // A single invisible character is shown bare, as "U+0009". Anything else is quoted, so "a" + tab
  // + "b" shows as 'aU+0009b'.
  if (!visible && characters.size() == 1) return shown;  // one invisible character: its code alone
  return QStringLiteral("'%1'").arg(shown);
}

DecodeResult DecodeDialogue(QStringView input) {
  DecodeResult result;
  // One "<" anywhere selects token decoding. Hex pairs that contain a stray "<" are therefore read
  // as tokens, and their digits are kept as text.
  if (input.contains(u'<'))
    DecodeTokens(input, result);
  else
    DecodeHexPairs(input, result);
  return result;
}

}  // namespace varnel
