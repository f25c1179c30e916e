// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "doc_examples.h"

#include <QRegularExpression>
#include <QStringList>

namespace varnel::testing {

namespace {

// Matched against the trimmed line; the lazy capture drops the spaces before the closing arrow,
// and an empty capture counts as a marker without a reason.
const QRegularExpression kMarker(QStringLiteral(R"(^<!--\s*example:\s*not run:\s*(.*?)\s*-->$)"));
// Any line opening like a marker is routed to readMarker, so a misspelt marker is reported instead
// of passing silently as prose.
const QRegularExpression kAnyMarker(QStringLiteral(R"(^<!--\s*example\b)"));

// The indentation and info string of a fence line, or no match.
const QRegularExpression kFence(QStringLiteral(R"(^(\s*)```\s*(\S*))"));

// Only spaces count, so a line indented with tabs keeps them until the later trim.
qsizetype IndentOf(const QString& line) {
  qsizetype n = 0;
  while (n < line.size() && line[n] == u' ') ++n;
  return n;
}

class Reader {
 public:
  explicit Reader(const QString& markdown) : lines_(markdown.split(u'\n')) {}

  DocExamples read() {
    // The loop stops at the first error; readBlock moves index_ on to the closing fence itself,
    // and the ++index_ here then steps past it.
    for (index_ = 0; index_ < lines_.size() && result_.error.isEmpty(); ++index_) readLine();
    // A marker still waiting when the document ends has no block after it.
    if (result_.error.isEmpty() && markerLine_ != 0)
      fail(markerLine_, QStringLiteral("marks no shell block"));
    return result_;
  }

 private:
  void readLine() {
    const QString line = lines_[index_].trimmed();
    const QRegularExpressionMatch fence = kFence.match(lines_[index_]);
    if (fence.hasMatch()) {
      readBlock(fence.captured(2), fence.captured(1).size());
    } else if (kAnyMarker.match(line).hasMatch()) {
      readMarker(line);
    } else if (!line.isEmpty() && markerLine_ != 0) {
      fail(markerLine_, QStringLiteral("marks no shell block"));
    }
  }

  void readMarker(const QString& line) {
    const QRegularExpressionMatch marker = kMarker.match(line);
    if (!marker.hasMatch() || marker.captured(1).isEmpty()) {
      fail(lineNumber(), QStringLiteral("write the marker as <!-- example: not run: <why> -->"));
      return;
    }
    // Two markers in a row: the first one marks nothing.
    if (markerLine_ != 0) fail(markerLine_, QStringLiteral("marks no shell block"));
    markerLine_ = lineNumber();
    markerWhy_ = marker.captured(1);
  }

  void readBlock(const QString& language, qsizetype indent) {
    const int opened = lineNumber();
    const bool shell = language == u"sh" || language == u"bash" || language == u"shell";
    if (markerLine_ != 0 && !shell) {
      fail(markerLine_, QStringLiteral("marks a block that is not a shell block"));
      return;
    }
    // A marked shell block is listed with an empty command and the marker's reason, so that the
    // runner can report it as skipped.
    if (shell && markerLine_ != 0) result_.examples.append({opened, {}, markerWhy_});
    const bool run = shell && markerLine_ == 0;
    markerLine_ = 0;
    QString pending;
    int pendingLine = 0;
    for (++index_; index_ < lines_.size(); ++index_) {
      const QString& raw = lines_[index_];
      // Any line whose trimmed text starts with three backticks closes the block, whatever its
      // indentation or info string.
      if (raw.trimmed().startsWith(QStringLiteral("```"))) {
        if (!pending.isEmpty()) fail(pendingLine, QStringLiteral("the command goes on past its block"));
        return;
      }
      if (!run) continue;
      // At most the fence's own indentation is stripped: under a list item with the fence indented
      // 3, "   cp game.smc original.smc" becomes "cp game.smc original.smc".
      const QString text = raw.mid(qMin(indent, IndentOf(raw))).trimmed();
      if (pending.isEmpty() && (text.isEmpty() || text.startsWith(u'#'))) continue;
      if (pending.isEmpty()) pendingLine = lineNumber();
      if (text.endsWith(u'\\')) {
        pending += text.chopped(1) + u' ';
        continue;
      }
      result_.examples.append({pendingLine, pending + text, {}});
      pending.clear();
    }
    // Reached only when the lines run out without a closing fence; the error names the opening
    // line.
    fail(opened, QStringLiteral("the block is never closed"));
  }

  // index_ is 0-based, while the reported lines are 1-based.
  int lineNumber() const { return int(index_) + 1; }

  // Only the first error is kept, so later failures cannot hide the first cause.
  void fail(int line, const QString& why) {
    if (result_.error.isEmpty()) result_.error = QStringLiteral("line %1: %2").arg(line).arg(why);
  }

  QStringList lines_;
  qsizetype index_ = 0;
  int markerLine_ = 0;
  QString markerWhy_;
  DocExamples result_;
};

}  // namespace

DocExamples ExtractDocExamples(const QString& markdown) { return Reader(markdown).read(); }

}  // namespace varnel::testing
