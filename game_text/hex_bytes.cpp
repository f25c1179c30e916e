// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "hex_bytes.h"

#include "dialogue_decoder.h"
#include "dialogue_encoder.h"
#include "token_table.h"

#include <algorithm>
#include <vector>

namespace varnel {

namespace {

UnconvertedCharacter Locate(QStringView text, qsizetype index) {
  UnconvertedCharacter found;
  found.index = index;
  found.character = text.mid(index, CharacterLength(text, index)).toString();
  for (qsizetype i = 0; i < index;) {
    const QChar c = text[i];
    if (c == u'\r' || c == u'\n') {
      i += c == u'\r' && i + 1 < index && text[i + 1] == u'\n' ? 2 : 1;
      ++found.line;
      found.column = 1;
    } else {
      i += CharacterLength(text, i);
      ++found.column;
    }
  }
  return found;
}

}  // namespace

HexBytes EncodeHexBytes(QStringView text) {
  // No rule converts a typed "<": even "<05>" typed in full is text, not a
  // byte, and bytes the user never saw as converted are not handed on.
  const qsizetype typedBracket = text.indexOf(u'<');
  const QString tokens = EncodeDialogue(text).tokens;
  HexBytes result;
  result.hex.reserve(tokens.size() / 4 * 3);
  for (qsizetype at = 0; at < tokens.size(); at += 4) {
    if (!TokenByteAt(tokens, at)) {
      result.hex.clear();
      // Rare and on request only: trace the encoding back to the input.
      const qsizetype source = TokenSources(text)[std::size_t(at)];
      result.unconverted = Locate(text, typedBracket >= 0 ? std::min(source, typedBracket) : source);
      return result;
    }
    if (!result.hex.isEmpty()) result.hex += u' ';
    result.hex += QStringView(tokens).sliced(at + 1, 2);  // the token's own two digits
  }
  if (typedBracket >= 0) {
    result.hex.clear();
    result.unconverted = Locate(text, typedBracket);
  }
  return result;
}

QString DescribeUnconverted(const UnconvertedCharacter& unconverted) {
  const QString& c = unconverted.character;
  const char32_t code = c.size() == 2 ? QChar::surrogateToUcs4(c[0], c[1]) : c.isEmpty() ? 0 : c[0].unicode();
  const QString name = CharacterCode(code);
  const bool prints = QChar::isPrint(code) && code != U' ';
  const QString shown = prints ? QStringLiteral("\"%1\" (%2)").arg(unconverted.character, name) : name;
  return QStringLiteral("the character %1 at line %2, column %3 is left unconverted")
      .arg(shown)
      .arg(unconverted.line)
      .arg(unconverted.column);
}

}  // namespace varnel
