// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "json_writer.h"

namespace varnel::tool {

QString JsonString(const QString& text) {
  QString quoted;
  quoted.reserve(text.size() + 2);
  quoted += u'"';
  for (const QChar c : text) {
    if (c == u'"' || c == u'\\') {
      quoted += u'\\';
      quoted += c;
    } else if (c.unicode() < 0x20) {
      quoted += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    } else {
      quoted += c;
    }
  }
  quoted += u'"';
  return quoted;
}

QString JsonStrings(const QStringList& texts) {
  QStringList items;
  for (const QString& text : texts) items << JsonString(text);
  return u'[' + items.join(QStringLiteral(", ")) + u']';
}

QString JsonObjectLine(const JsonMembers& members) {
  QStringList parts;
  for (const auto& [name, value] : members) parts << JsonString(name) + QStringLiteral(": ") + value;
  return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

QString JsonObjectBlock(const JsonMembers& members) {
  QStringList lines;
  for (const auto& [name, value] : members)
    lines << QStringLiteral("  ") + JsonString(name) + QStringLiteral(": ") + value;
  return QStringLiteral("{\n") + lines.join(QStringLiteral(",\n")) + QStringLiteral("\n}\n");
}

QString JsonArrayBlock(const QStringList& items) {
  if (items.isEmpty()) return QStringLiteral("[]");
  return QStringLiteral("[\n    ") + items.join(QStringLiteral(",\n    ")) + QStringLiteral("\n  ]");
}

}  // namespace varnel::tool
