// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "quoted_name.h"

namespace varnel {
namespace {

// Characters that change how a line reads without showing: the bidi
// embeddings, overrides and isolates, and the directional marks.
bool TurnsDirection(char16_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

bool NeedsEscape(QChar c, QChar quote) {
  const QChar::Category category = c.category();
  return c == u'\\' || c == quote || category == QChar::Other_Control || category == QChar::Separator_Line ||
         category == QChar::Separator_Paragraph || TurnsDirection(c.unicode());
}

QString Escape(QChar c) {
  switch (c.unicode()) {
    case u'\a': return QStringLiteral("\\a");
    case u'\b': return QStringLiteral("\\b");
    case u'\t': return QStringLiteral("\\t");
    case u'\n': return QStringLiteral("\\n");
    case u'\v': return QStringLiteral("\\v");
    case u'\f': return QStringLiteral("\\f");
    case u'\r': return QStringLiteral("\\r");
    default: break;
  }
  if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
    return QStringLiteral("\\") + c;  // the backslash or the quote
  const bool small = c.unicode() < 0x100;
  return (small ? QStringLiteral("\\x") : QStringLiteral("\\u")) +
         QString::number(c.unicode(), 16).toUpper().rightJustified(small ? 2 : 4, u'0');
}

bool AnyNeedsEscape(QStringView text, QChar quote) {
  for (const QChar c : text) {
    if (NeedsEscape(c, quote)) return true;
  }
  return false;
}

}  // namespace

QString EscapedText(QStringView text, QChar quote) {
  if (!AnyNeedsEscape(text, quote)) return text.toString();
  QString escaped;
  escaped.reserve(text.size() + 8);
  for (const QChar c : text) {
    if (NeedsEscape(c, quote))
      escaped += Escape(c);
    else
      escaped += c;
  }
  return escaped;
}

QString QuotedName(QStringView name) { return u'"' + EscapedText(name) + u'"'; }

QString QuotedWord(QStringView word) { return u'\'' + EscapedText(word, u'\'') + u'\''; }

QString ShownName(QStringView name) {
  return name.isEmpty() || AnyNeedsEscape(name, u'"') ? QuotedName(name) : name.toString();
}

}  // namespace varnel
