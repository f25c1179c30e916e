// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// JSON as this tool writes it: members in the order given (so that what a
// person reads follows the documentation), strings escaped as RFC 8259 asks.

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace varnel::tool {

// A member's name and its value, already JSON text.
using JsonMembers = QList<std::pair<QString, QString>>;

// "text" with the quote, the backslash and control characters escaped.
QString JsonString(const QString& text);
inline QString JsonBool(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString JsonNumber(qint64 value) { return QString::number(value); }
QString JsonStrings(const QStringList& texts);  // ["a", "b"]

// {"a": 1, "b": 2}, on one line.
QString JsonObjectLine(const JsonMembers& members);
// The members one a line, indented by two spaces, and a line end after the
// closing brace.
QString JsonObjectBlock(const JsonMembers& members);
// An array of `items` one a line, as the value of a member of a block.
QString JsonArrayBlock(const QStringList& items);

}  // namespace varnel::tool
