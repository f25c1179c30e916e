// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A strict JSON reader (RFC 8259) that remembers where every value stands,
// so that an import can name the line of any cell it refuses, and that
// refuses a name given twice in one object instead of keeping one silently.

#include <QList>
#include <QString>
#include <QStringView>

#include <vector>

namespace varnel::tool {

struct JsonMember;

struct JsonValue {
  enum class Type { Null, Bool, Number, String, Array, Object };
  Type type = Type::Null;
  qsizetype line = 0;  // where the value starts, from 1
  bool boolean = false;
  // A string's contents, or a number as written ("1.5e3"). Numbers and
  // strings without escapes share the characters of the text read.
  QString text;
  std::vector<JsonValue> items;
  std::vector<JsonMember> members;  // in file order

  // The member called `name`, or nullptr.
  const JsonValue* member(QStringView name) const;
};

struct JsonMember {
  QString name;
  JsonValue value;
};

struct JsonProblem {
  qsizetype line = 0;
  qsizetype column = 0;  // in characters (a surrogate pair is one), from 1
  QString message;
};

struct JsonDocument {
  JsonValue root;
  // The first syntax error ends the reading; a name given twice does not.
  QList<JsonProblem> problems;
};

// The document shares `text`'s characters: keep it alive as long as the document.
JsonDocument ReadJson(QStringView text);

}  // namespace varnel::tool
