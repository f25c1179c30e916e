// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "json_reader.h"

#include "quoted_name.h"
#include "text_columns.h"
#include "token_table.h"

#include <QHash>

#include <array>
#include <optional>
#include <utility>

namespace varnel::tool {
namespace {

// Import files are three levels deep; far deeper is a broken file, and
// must not exhaust the stack.
constexpr int kDeepest = 64;

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

class JsonParser {
 public:
  explicit JsonParser(QStringView text) : text_(text) {}

  JsonDocument read() {
    JsonDocument document;
    skipBlanks();
    if (value(document.root, 0)) {
      skipBlanks();
      if (!atEnd()) fail(QStringLiteral("more text after the JSON value"));
    }
    document.problems = std::move(problems_);
    return document;
  }

 private:
  bool atEnd() const { return i_ >= text_.size(); }
  bool at(QChar c) const { return !atEnd() && text_[i_] == c; }
  qsizetype column() { return columnAt(i_); }
  qsizetype columnAt(qsizetype at) { return columns_.at(text_, lineStart_, at); }

  bool fail(const QString& message) {
    problems_.append({line_, column(), message});
    return false;
  }
  // The same for the problem at `at`, on the reading position's line.
  bool failAt(qsizetype at, const QString& message) {
    i_ = at;
    return fail(message);
  }
  // What stands at the reading position, for messages.
  QString here() const {
    return atEnd() ? QStringLiteral("the end of the file") : QuotedWord(text_.sliced(i_, 1));
  }

  void skipBlanks() {
    for (; !atEnd(); ++i_) {
      const QChar c = text_[i_];
      if (c == u'\n') {
        ++line_;
        lineStart_ = i_ + 1;
      } else if (c != u' ' && c != u'\t' && c != u'\r') {
        return;
      }
    }
  }

  bool value(JsonValue& v, int depth) {
    if (depth > kDeepest) return fail(QStringLiteral("values nested more than %1 deep").arg(kDeepest));
    v.line = line_;
    if (atEnd()) return fail(QStringLiteral("the file ends where a value should be"));
    const QChar c = text_[i_];
    if (c == u'{') return object(v, depth);
    if (c == u'[') return array(v, depth);
    if (c == u'"') {
      v.type = JsonValue::Type::String;
      return string(v.text);
    }
    if (c == u'-' || IsDigit(c)) return number(v);
    if (word(u"true")) {
      v.type = JsonValue::Type::Bool;
      v.boolean = true;
      return true;
    }
    if (word(u"false")) {
      v.type = JsonValue::Type::Bool;
      return true;
    }
    if (word(u"null")) return true;
    return fail(QStringLiteral("%1 cannot start a value").arg(here()));
  }

  bool word(QStringView w) {
    if (!text_.sliced(i_).startsWith(w)) return false;
    i_ += w.size();
    return true;
  }

  bool object(JsonValue& v, int depth) {
    v.type = JsonValue::Type::Object;
    ++i_;
    skipBlanks();
    if (at(u'}')) {
      ++i_;
      return true;
    }
    QHash<QString, qsizetype> firstLine;
    for (;;) {
      skipBlanks();
      if (!at(u'"'))
        return fail(QStringLiteral("a name in double quotes should stand here, not %1").arg(here()));
      const JsonProblem place{line_, column(), {}};
      QString name;
      if (!string(name)) return false;
      skipBlanks();
      if (!at(u':')) return fail(QStringLiteral("':' should follow the name, not %1").arg(here()));
      ++i_;
      skipBlanks();
      JsonValue member;
      if (!value(member, depth + 1)) return false;
      if (const auto first = firstLine.constFind(name); first != firstLine.constEnd()) {
        problems_.append({place.line, place.column,
                          QStringLiteral("%1 again in one object (first on line %2)")
                              .arg(QuotedWord(name), QString::number(*first))});
      } else {
        firstLine.insert(name, place.line);
        v.members.push_back({name, std::move(member)});
      }
      skipBlanks();
      if (at(u',')) {
        ++i_;
        continue;
      }
      if (at(u'}')) {
        ++i_;
        return true;
      }
      return fail(QStringLiteral("',' or '}' should stand here, not %1").arg(here()));
    }
  }

  bool array(JsonValue& v, int depth) {
    v.type = JsonValue::Type::Array;
    ++i_;
    skipBlanks();
    if (at(u']')) {
      ++i_;
      return true;
    }
    for (;;) {
      skipBlanks();
      JsonValue item;
      if (!value(item, depth + 1)) return false;
      v.items.push_back(std::move(item));
      skipBlanks();
      if (at(u',')) {
        ++i_;
        continue;
      }
      if (at(u']')) {
        ++i_;
        return true;
      }
      return fail(QStringLiteral("',' or ']' should stand here, not %1").arg(here()));
    }
  }

  // From the opening quote to just past the closing one.
  bool string(QString& out) {
    ++i_;
    // Most strings hold no escape: share the text's characters, copy nothing.
    const qsizetype start = i_;
    while (!atEnd() && text_[i_] != u'"' && text_[i_] != u'\\' && text_[i_].unicode() >= 0x20) ++i_;
    if (at(u'"')) {
      out = QString::fromRawData(text_.data() + start, i_ - start);
      ++i_;
      return true;
    }
    out = text_.sliced(start, i_ - start).toString();
    for (;;) {
      if (atEnd()) return fail(QStringLiteral("the file ends inside a string"));
      const QChar c = text_[i_];
      if (c == u'"') {
        ++i_;
        return true;
      }
      if (c.unicode() < 0x20) return fail(QStringLiteral("a control character inside a string"));
      ++i_;
      if (c != u'\\')
        out += c;
      else if (!escape(out))
        return false;
    }
  }

  // The escape whose backslash stands just before the reading position.
  bool escape(QString& out) {
    if (atEnd()) return fail(QStringLiteral("the file ends inside a string"));
    const QChar e = text_[i_++];
    if (e == u'u') return unicodeEscape(out);
    static constexpr std::array<std::pair<char16_t, char16_t>, 8> kEscapes = {{{u'"', u'"'},
                                                                               {u'\\', u'\\'},
                                                                               {u'/', u'/'},
                                                                               {u'b', u'\b'},
                                                                               {u'f', u'\f'},
                                                                               {u'n', u'\n'},
                                                                               {u'r', u'\r'},
                                                                               {u't', u'\t'}}};
    for (const auto& [written, meant] : kEscapes) {
      if (e != written) continue;
      out += QChar(meant);
      return true;
    }
    return failAt(i_ - 2, QStringLiteral("'\\%1' is no escape").arg(EscapedText(QString(e), u'\'')));
  }

  // The UTF-16 unit of exactly four hex digits at `at`, or nullopt.
  std::optional<char16_t> hexUnit(qsizetype at) const {
    if (at + 4 > text_.size()) return std::nullopt;
    int unit = 0;
    for (qsizetype k = at; k < at + 4; ++k) {
      const int digit = HexDigitValue(text_[k]);
      if (digit < 0) return std::nullopt;
      unit = unit * 16 + digit;
    }
    return char16_t(unit);
  }

  // "\u" and four hex digits, and for the first half of a surrogate pair
  // the second as another "\u": the reading position stands after the "u".
  bool unicodeEscape(QString& out) {
    const qsizetype backslash = i_ - 2;
    const std::optional<char16_t> unit = hexUnit(i_);
    if (!unit) return failAt(backslash, QStringLiteral("'\\u' needs four hex digits"));
    i_ += 4;
    const QString written = text_.sliced(backslash, 6).toString();
    if (QChar::isLowSurrogate(*unit)) {
      return failAt(
          backslash,
          QStringLiteral("'%1' is the second half of a surrogate pair, with no first half before it")
              .arg(written));
    }
    if (QChar::isHighSurrogate(*unit)) {
      const std::optional<char16_t> low =
          text_.sliced(i_).startsWith(u"\\u") ? hexUnit(i_ + 2) : std::nullopt;
      if (!low || !QChar::isLowSurrogate(*low)) {
        return failAt(
            backslash,
            QStringLiteral("'%1' is the first half of a surrogate pair, with no second half after it")
                .arg(written));
      }
      out += QChar(*unit);
      out += QChar(*low);
      i_ += 6;
      return true;
    }
    out += QChar(*unit);
    return true;
  }

  bool number(JsonValue& v) {
    const qsizetype start = i_;
    const auto digits = [&] {
      const qsizetype from = i_;
      while (!atEnd() && IsDigit(text_[i_])) ++i_;
      return i_ > from;
    };
    if (at(u'-')) ++i_;
    if (at(u'0')) {
      ++i_;
    } else if (!digits()) {
      return fail(QStringLiteral("a number needs digits"));
    }
    if (at(u'.')) {
      ++i_;
      if (!digits()) return fail(QStringLiteral("digits should follow the decimal point"));
    }
    if (at(u'e') || at(u'E')) {
      ++i_;
      if (at(u'+') || at(u'-')) ++i_;
      if (!digits()) return fail(QStringLiteral("digits should follow the exponent"));
    }
    v.type = JsonValue::Type::Number;
    v.text = QString::fromRawData(text_.data() + start, i_ - start);
    return true;
  }

  QStringView text_;
  qsizetype i_ = 0;
  qsizetype line_ = 1;
  qsizetype lineStart_ = 0;
  ColumnCounter columns_;
  QList<JsonProblem> problems_;
};

}  // namespace

const JsonValue* JsonValue::member(QStringView name) const {
  for (const JsonMember& m : members) {
    if (m.name == name) return &m.value;
  }
  return nullptr;
}

JsonDocument ReadJson(QStringView text) { return JsonParser(text).read(); }

}  // namespace varnel::tool
