// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "hex_pairs.h"

#include "dialogue_decoder.h"
#include "dialogue_encoder.h"

namespace varnel::tool {
namespace {

qsizetype FirstUnconverted(QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      ++i;  // a line break
      continue;
    }
    if (!AlwaysEncoded(text[i])) return i;
  }
  return -1;
}

}  // namespace

HexPairs EncodeAsHexPairs(QStringView text) {
  HexPairs result;
  result.unconverted = FirstUnconverted(text);
  if (!result.ok()) return result;
  // Only tokens remain: "<13><DE>" becomes "13 DE".
  const QString tokens = EncodeDialogue(text).tokens;
  result.hex.reserve(tokens.size() * 3 / 4);
  for (qsizetype i = 0; i + 3 < tokens.size(); i += 4) {
    if (!result.hex.isEmpty()) result.hex += u' ';
    result.hex += tokens.sliced(i + 1, 2);
  }
  return result;
}

}  // namespace varnel::tool
