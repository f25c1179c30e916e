// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A read-only, selectable view of a token string that wraps only between
// tokens. It holds the string exactly (no break is added to it), lays out
// again only from the first changed character and only as far as is shown
// (the rest when scrolled to), and paints only the lines in sight, so a
// change of a few tokens or a paste of a million costs little.

#include "token_lines.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

class QKeyEvent;
class QMenu;

namespace varnel {

class TokenView : public QAbstractScrollArea {
  Q_OBJECT
  Q_PROPERTY(QString plainText READ toPlainText WRITE setPlainText)
 public:
  explicit TokenView(QWidget* parent = nullptr);

  QString toPlainText() const { return text_; }
  // Shows `text`. The selection goes; the caret and the view move to the
  // first changed character when it is out of sight.
  void setPlainText(QString text);

  // The start of each wrapped line; the first is 0. Lays out every line.
  const std::vector<qsizetype>& lineStarts() const;
  // The lines laid out so far, and whether they reach the end.
  const TokenLines& linesLaidOut() const { return lines_; }
  QString lineText(qsizetype line) const;
  // Lines at the current width that fit in sight.
  int visibleLineCount() const;

  qsizetype cursorPosition() const { return cursor_; }
  bool hasSelection() const { return anchor_ != cursor_; }
  qsizetype selectionStart() const { return std::min(anchor_, cursor_); }
  qsizetype selectionEnd() const { return std::max(anchor_, cursor_); }
  QString selectedText() const;
  struct Selection {
    qsizetype anchor = 0;  // where it began
    qsizetype cursor = 0;  // where the caret is
  };
  void setSelection(Selection selection);

  // The right-button menu: Copy, the view's own actions, Select All. The caller owns it.
  QMenu* createContextMenu();

  // For a screen reader: where a character is drawn (in global coordinates),
  // the character at a global point, and bringing a position into sight.
  QRect characterRect(qsizetype position) const;
  qsizetype positionAtGlobal(const QPoint& global) const;
  void scrollToPosition(qsizetype position);

 public slots:
  void copy();
  void selectAll();

 signals:
  void selectionChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void measureFont();
  const CharAdvances& measuredAdvances() const;
  void wrapAll();
  // Lines laid out until one starts past `position` (or the text ends), and
  // a stretch beyond it, so a short text is laid out whole at once.
  void layOutPast(qsizetype position) const;
  // Lines laid out until line `line` exists and its end is known.
  void layOutLine(qsizetype line) const;
  // Lines of the whole text: those laid out, and a guess at the rest.
  qsizetype lineCountGuess() const;
  // The last line (maybe not laid out yet) that the viewport shows.
  qsizetype lastLineInSight() const;
  void updateScrollBars();
  qreal wrapWidth() const;
  qsizetype lineOf(qsizetype position) const;
  qsizetype lineEnd(qsizetype line) const;
  qsizetype caretLine() const;
  // The width of the character at `at`; `next` gets the position after it.
  qreal advanceAt(qsizetype at, qsizetype* next) const;
  // A place on a wrapped line: `position` lies on `line`, or is its end.
  struct LinePlace {
    qsizetype line;
    qsizetype position;
  };
  qreal xOf(LinePlace place) const;
  // The position nearest `x` on `line`.
  struct LinePoint {
    qsizetype line;
    qreal x;
  };
  qsizetype positionAt(LinePoint point, bool* atLineEnd) const;
  qsizetype positionAt(const QPoint& point, bool* atLineEnd) const;
  qsizetype unitStartAtOrBefore(qsizetype position) const;
  // The caret motions of the keys, as the key bindings of a text box name them.
  enum class Motion {
    NextChar,
    PreviousChar,
    NextWord,
    PreviousWord,
    NextLine,
    PreviousLine,
    NextPage,
    PreviousPage,
    LineStart,
    LineEnd,
    DocumentStart,
    DocumentEnd,
  };
  static std::optional<Motion> MotionOf(const QKeyEvent& event);
  void move(Motion motion, bool select);
  // One character or one token (`byUnit`) on; with a selection and no
  // Shift, to the selection's edge instead.
  void step(bool forward, bool select, bool byUnit);
  // To `line` (clamped), nearest the x the caret keeps across short lines.
  void moveToLine(qsizetype line, bool select);
  void moveCursor(qsizetype position, bool select, bool atLineEnd = false);
  void tellCaret() const;
  void ensureCaretVisible();
  void offerSelection() const;
  struct Span {
    qsizetype from;
    qsizetype to;
  };
  // Draws `span` of the text with its first character's baseline at `origin`.
  void drawSpan(QPainter& painter, Span span, QPointF origin) const;

  QString text_;
  mutable TokenLines lines_;  // laid out on demand
  // The ASCII widths, measured when first asked for (measuredAdvances).
  mutable CharAdvances advances_;
  mutable bool asciiMeasured_ = false;
  mutable QHash<char32_t, qreal> otherAdvances_;
  qreal lineHeight_ = 1;
  qreal ascent_ = 0;
  qreal laidOutWidth_ = -1;
  qsizetype anchor_ = 0;
  qsizetype cursor_ = 0;
  bool cursorAtLineEnd_ = false;  // a caret on a wrap shows at the end of the upper line
  qreal preferredX_ = -1;         // kept by Up and Down across short lines
  bool mouseSelecting_ = false;
};

}  // namespace varnel
