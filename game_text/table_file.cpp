// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "table_file.h"

#include "dialogue_decoder.h"

namespace varnel {
namespace {

QString EscapedEntryText(QString text) {
  return text.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n"));
}

}  // namespace

QString DialogueTableFile() {
  QString file;
  for (int byte = 0; byte < 256; ++byte) {
    const std::optional<QString> text = DialogueTextOf(std::uint8_t(byte));
    if (!text) continue;
    const QString key = QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    if (*text == u"\n")
      file += u'*' + key + u'\n';
    else
      file += key + u'=' + EscapedEntryText(*text) + u'\n';
  }
  return file;
}

}  // namespace varnel
