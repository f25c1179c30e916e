// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogue_encoder.h"

#include "token_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace varnel {

namespace {

// The passes are not run over the growing string one after another.
// A placed token is never matched again (no find text shares a character
// with any token placed before it), so each pass only sees characters of
// the input that earlier passes left alone. Each pass therefore walks the
// input positions holding its first character, skips those already taken,
// and claims leftmost non-overlapping matches: the same result as the
// whole-string passes, at a cost of the candidates rather than the text.

constexpr std::uint8_t kUntaken = 0xFF;  // input character still raw
constexpr std::uint8_t kInside = 0xFE;   // taken by a match starting earlier
constexpr int kAsciiLimit = 128;

struct PlannedRule {
  QStringView find;
  std::array<char16_t, 4> token;
  int bucket;
};

struct Plan {
  std::vector<PlannedRule> rules;
  std::array<int, kAsciiLimit> bucketOf{};  // first character -> bucket, or -1
  int bucketCount = 0;
};

Plan BuildPlan() {
  Plan plan;
  plan.bucketOf.fill(-1);
  const std::vector<TokenRule>& table = TokenTable();
  Q_ASSERT(table.size() < kInside);  // rule numbers fit in the marks
  for (const TokenRule& rule : table) {
    const char16_t first = rule.find.front().unicode();
    Q_ASSERT(first < kAsciiLimit);
    int& bucket = plan.bucketOf[first];
    if (bucket < 0) bucket = plan.bucketCount++;
    plan.rules.push_back({QStringView(rule.find), TokenChars(rule.byte), bucket});
  }
  return plan;
}

const Plan& EncoderPlan() {
  static const Plan plan = BuildPlan();
  return plan;
}

// Emits the string the substitution passes leave, and runs the final walk
// over it as it grows. `skip_` is how many characters the walk still passes
// over unexamined after a "<". With `kTraced`, every character written is
// also given the input position set by `setSource()`.
template <bool kTraced>
class WalkingWriter {
 public:
  WalkingWriter(qsizetype expected, std::vector<qsizetype>* sources)
      : out_(expected, Qt::Uninitialized), sources_(sources) {
    at_ = out_.data();
    end_ = at_ + out_.size();
    if constexpr (kTraced) sources_->reserve(std::size_t(expected));
  }

  void setSource(qsizetype inputPosition) { source_ = inputPosition; }

  void token(const std::array<char16_t, 4>& token) {
    if (skip_ == 0) {  // the walk steps over a whole token at once
      append(token);
      return;
    }
    for (char16_t c : token) raw(c);
  }

  void raw(char16_t c) {
    if (skip_ > 0) {
      --skip_;
      put(c);
      return;
    }
    if (c == u'<') {
      skip_ = 3;
      put(c);
    } else if (const auto byte = FinalWalkByte(QChar(c))) {
      append(TokenChars(*byte));
    } else if (c == u'"') {
      append(TokenChars(closing_ ? kClosingQuoteByte : kOpeningQuoteByte));
      closing_ = !closing_;
    } else {
      put(c);
    }
  }

  QString take() {
    out_.truncate(at_ - out_.data());
    return std::move(out_);
  }
  qint64 byteCount() const { return bytes_; }

 private:
  void append(const std::array<char16_t, 4>& token) {
    room(4);
    for (char16_t c : token) *at_++ = QChar(c);
    if constexpr (kTraced) sources_->insert(sources_->end(), 4, source_);
    ++bytes_;
  }
  void put(char16_t c) {
    room(1);
    *at_++ = QChar(c);
    if constexpr (kTraced) sources_->push_back(source_);
    if (c == u'<') ++bytes_;
  }
  // Only a typed "<" that cuts a token apart can outgrow the first guess.
  void room(qsizetype k) {
    if (end_ - at_ >= k) return;
    const qsizetype used = at_ - out_.data();
    out_.resize(2 * out_.size() + k);
    at_ = out_.data() + used;
    end_ = out_.data() + out_.size();
  }

  QString out_;
  QChar* at_ = nullptr;
  QChar* end_ = nullptr;
  std::vector<qsizetype>* sources_;
  qsizetype source_ = 0;
  qint64 skip_ = 0;
  qint64 bytes_ = 0;
  bool closing_ = false;
};

// Input positions grouped by the first characters of the rules (counting
// sort), each group in ascending order. `Index` holds an input position.
template <typename Index>
struct PositionGroups {
  std::unique_ptr<Index[]> positions;
  std::vector<qsizetype> begin;  // by bucket
  std::vector<qsizetype> end;    // by bucket; shrinks as positions are taken
};

template <typename Index>
PositionGroups<Index> GroupPositions(const Plan& plan, const char16_t* s, qsizetype n) {
  const auto bucketAt = [&](qsizetype i) { return s[i] < kAsciiLimit ? plan.bucketOf[s[i]] : -1; };
  std::vector<qsizetype> ends(std::size_t(plan.bucketCount) + 1, 0);
  for (qsizetype i = 0; i < n; ++i) {
    if (const int b = bucketAt(i); b >= 0) ++ends[std::size_t(b) + 1];
  }
  for (std::size_t b = 1; b < ends.size(); ++b) ends[b] += ends[b - 1];
  PositionGroups<Index> groups;
  groups.begin.assign(ends.begin(), ends.end() - 1);
  groups.positions = std::make_unique_for_overwrite<Index[]>(std::size_t(ends.back()));
  std::vector<qsizetype> fill(groups.begin);
  for (qsizetype i = 0; i < n; ++i) {
    if (const int b = bucketAt(i); b >= 0) groups.positions[fill[std::size_t(b)]++] = Index(i);
  }
  ends.erase(ends.begin());
  groups.end = std::move(ends);
  return groups;
}

// Whether `rule` matches at `at` over characters no earlier match took.
bool MatchesRaw(const PlannedRule& rule, const char16_t* s, qsizetype n,
                const std::vector<std::uint8_t>& mark, qsizetype at) {
  const qsizetype len = rule.find.size();
  if (at + len > n) return false;
  const char16_t* find = rule.find.utf16();
  for (qsizetype j = 1; j < len; ++j) {
    if (s[at + j] != find[j] || mark[std::size_t(at + j)] != kUntaken) return false;
  }
  return true;
}

// Claims the leftmost non-overlapping matches of rule `r`: mark[i] becomes
// `r` where a match starts and kInside over the rest of it. Its group
// shrinks to the positions still raw.
template <typename Index>
void ClaimMatches(const Plan& plan, std::size_t r, const char16_t* s, qsizetype n,
                  PositionGroups<Index>& groups, std::vector<std::uint8_t>& mark) {
  const PlannedRule& rule = plan.rules[r];
  const qsizetype len = rule.find.size();
  const std::size_t b = std::size_t(rule.bucket);
  qsizetype keep = groups.begin[b];
  qsizetype matchEnd = 0;
  for (qsizetype k = groups.begin[b]; k < groups.end[b]; ++k) {
    const qsizetype at = qsizetype(groups.positions[k]);
    if (mark[std::size_t(at)] != kUntaken) continue;
    if (at < matchEnd || !MatchesRaw(rule, s, n, mark, at)) {
      groups.positions[keep++] = Index(at);
      continue;
    }
    mark[std::size_t(at)] = std::uint8_t(r);
    std::fill_n(mark.begin() + at + 1, len - 1, kInside);
    matchEnd = at + len;
  }
  groups.end[b] = keep;
}

// Claims the matches of every rule in order. mark[i] becomes the rule whose
// match starts at i, kInside, or stays kUntaken. `Index` holds an input
// position: 32 bits halves the work memory of any text that fits in it.
template <typename Index>
std::vector<std::uint8_t> MarkMatches(const Plan& plan, const char16_t* s, qsizetype n) {
  PositionGroups<Index> groups = GroupPositions<Index>(plan, s, n);
  std::vector<std::uint8_t> mark(std::size_t(n), kUntaken);
  for (std::size_t r = 0; r < plan.rules.size(); ++r) ClaimMatches(plan, r, s, n, groups, mark);
  return mark;
}

// The output length when no typed "<" throws the walk out of step.
qsizetype OutputLength(const std::vector<std::uint8_t>& mark, const char16_t* s, qsizetype n) {
  qsizetype length = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const std::uint8_t m = mark[std::size_t(i)];
    if (m == kInside) continue;
    const bool token = m != kUntaken || s[i] == u'"' || FinalWalkByte(QChar(s[i]));
    length += token ? 4 : 1;
  }
  return length;
}

// The substitution passes, then the walk; `sources` is filled when traced.
template <bool kTraced>
EncodeResult Encode(QStringView text, std::vector<qsizetype>* sources) {
  const Plan& plan = EncoderPlan();
  const qsizetype n = text.size();
  const char16_t* s = text.utf16();
  const std::vector<std::uint8_t> mark = n <= std::numeric_limits<std::uint32_t>::max()
                                             ? MarkMatches<std::uint32_t>(plan, s, n)
                                             : MarkMatches<qsizetype>(plan, s, n);

  WalkingWriter<kTraced> writer(OutputLength(mark, s, n), sources);
  for (qsizetype i = 0; i < n;) {
    if constexpr (kTraced) writer.setSource(i);
    const std::uint8_t m = mark[std::size_t(i)];
    if (m == kUntaken) {
      writer.raw(s[i]);
      ++i;
    } else {
      writer.token(plan.rules[m].token);
      i += plan.rules[m].find.size();
    }
  }

  EncodeResult result;
  result.tokens = writer.take();
  result.charCount = n;
  result.byteCount = writer.byteCount();
  return result;
}

}  // namespace

EncodeResult EncodeDialogue(QStringView text) { return Encode<false>(text, nullptr); }

std::vector<qsizetype> TokenSources(QStringView text) {
  std::vector<qsizetype> sources;
  Encode<true>(text, &sources);
  return sources;
}

QString DialogueLineBreaks(QString text) {
  // One pass and one allocation: the window runs this on every keystroke.
  qsizetype lone = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) ++lone;
  }
  if (lone == 0) return text;
  QString crlf(text.size() + lone, Qt::Uninitialized);
  QChar* out = crlf.data();
  QChar previous;
  for (const QChar c : std::as_const(text)) {
    if (c == u'\n' && previous != u'\r') *out++ = u'\r';
    *out++ = c;
    previous = c;
  }
  return crlf;
}

QString FormatStatistics(qint64 charCount, qint64 byteCount) {
  if (charCount < 1) return {};
  // Division first, then the multiplication, in doubles: 29 of 100 gives 28.
  const double ratio = double(byteCount) / double(charCount);
  const auto percent = qint64(std::floor(ratio * 100.0));
  return QStringLiteral("char=%1  bytes=%2  {%3%}").arg(charCount).arg(byteCount).arg(percent);
}

}  // namespace varnel
