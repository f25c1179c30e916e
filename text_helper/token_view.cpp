// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "token_view.h"

#include "token_view_accessible.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

// Room between the frame and the text, as a text box leaves it.
constexpr qreal kMargin = 4;

// Characters laid out past the last one wanted: a short text is laid out
// whole at once, a long one a screenful at a time and the rest when shown.
constexpr qsizetype kLookAhead = 16384;

// Control characters (below 0x20, and 0x7F) take the width of a space in the ASCII table and are
// never drawn, so they show as a blank gap.
bool IsControl(char16_t c) { return c < 0x20 || c == 0x7F; }

}  // namespace

TokenView::TokenView(QWidget* parent) : QAbstractScrollArea(parent) {
  TokenViewAccessible::Install();
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Widths of characters beyond ASCII are measured once each, in the current font, and kept in
  // otherAdvances_. measureFont clears that cache, so a font change never reuses widths from the
  // old font.
  advances_.other = [this](char32_t code) {
    auto found = otherAdvances_.constFind(code);
    if (found != otherAdvances_.constEnd()) return *found;
    const qreal width = QFontMetricsF(font()).horizontalAdvance(QString::fromUcs4(&code, 1));
    otherAdvances_.insert(code, width);
    return width;
  };
  // Sets the line height and ascent, then lays out the (empty) text at the viewport's current
  // width.
  measureFont();
}

void TokenView::setPlainText(QString text) {
  // prefix and suffix locate the changed middle. For example, "<A7><A7>" to "<A7><A8>" gives
  // prefix 6 and suffix 1.
  const TextChange change = CompareTexts(text_, text);
  // Both sizes equal the shared prefix only when the texts are identical. Nothing is redone then,
  // and the caret and selection stay.
  if (change.prefix == text_.size() && change.prefix == text.size()) return;
  if (QAccessible::isActive()) {
    QAccessibleTextUpdateEvent update(this, int(change.prefix),
                                      text_.mid(change.prefix, text_.size() - change.prefix - change.suffix),
                                      text.mid(change.prefix, text.size() - change.prefix - change.suffix));
    QAccessible::updateAccessibility(&update);
  }
  // An incremental rewrap needs the old lines and the old size, so text_ is replaced only after
  // RewrapTokenLines. In the other branch, text_ must be set first, because wrapAll lays out
  // text_.
  if (laidOutWidth_ == wrapWidth()) {
    lines_ = RewrapTokenLines(lines_, text,
                              {.beforeSize = text_.size(),
                               .change = change,
                               .until = std::min(change.prefix, text.size()) + kLookAhead},
                              laidOutWidth_, measuredAdvances());
    text_ = std::move(text);
  } else {
    text_ = std::move(text);
    wrapAll();
  }
  // Read before anchor_ and cursor_ are reset below, since resetting them clears any selection.
  const bool hadSelection = hasSelection();
  // Snaps to the start of the unit holding the first changed character. In the example above, with
  // 4-character tokens, prefix 6 gives 4, the start of the changed token.
  anchor_ = cursor_ = unitStartAtOrBefore(std::min(change.prefix, text_.size()));
  cursorAtLineEnd_ = false;
  preferredX_ = -1;
  updateScrollBars();
  ensureCaretVisible();
  viewport()->update();
  if (hadSelection) emit selectionChanged();
}

// Lays out every line up to the end of the text. It is const because lines_ is mutable.
const std::vector<qsizetype>& TokenView::lineStarts() const {
  layOutPast(text_.size());
  return lines_.starts;
}

QString TokenView::lineText(qsizetype line) const {
  // lineEnd lays out this line first, so its start can be read below.
  const qsizetype end = lineEnd(line);
  return text_.mid(lines_.starts[std::size_t(line)], end - lines_.starts[std::size_t(line)]);
}

int TokenView::visibleLineCount() const {
  // At least 1, so Page Up and Page Down always move the caret.
  return std::max(1, int((viewport()->height() - 2 * kMargin) / lineHeight_));
}

QString TokenView::selectedText() const {
  return text_.mid(selectionStart(), selectionEnd() - selectionStart());
}

void TokenView::setSelection(Selection selection) {
  // moveCursor clamps the cursor, and select = true keeps this anchor.
  anchor_ = std::clamp<qsizetype>(selection.anchor, 0, text_.size());
  moveCursor(selection.cursor, true);
}

QMenu* TokenView::createContextMenu() {
  // Parented to the view; contextMenuEvent also marks it to delete itself on close.
  auto* menu = new QMenu(this);
  QAction* copyAction = menu->addAction(QStringLiteral("&Copy"), this, &TokenView::copy);
  copyAction->setShortcut(QKeySequence::Copy);
  copyAction->setEnabled(hasSelection());
  menu->addActions(actions());
  menu->addSeparator();
  QAction* all = menu->addAction(QStringLiteral("Select All"), this, &TokenView::selectAll);
  all->setShortcut(QKeySequence::SelectAll);
  all->setEnabled(!text_.isEmpty());
  return menu;
}

void TokenView::copy() {
  if (hasSelection()) QGuiApplication::clipboard()->setText(selectedText());
}

void TokenView::selectAll() {
  anchor_ = 0;
  // Moving with select = true keeps anchor 0, so the whole text ends up selected.
  moveCursor(text_.size(), true);
  offerSelection();
}

void TokenView::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.setFont(font());
  const QPalette& colours = palette();
  const qreal top = verticalScrollBar()->value();
  const auto first = qsizetype(std::max<qreal>(0, (top - kMargin) / lineHeight_));
  // Lines in sight may not be laid out yet; this lays them out. The next line clamps to what
  // exists.
  layOutLine(lastLineInSight());
  const auto last = std::min<qsizetype>(qsizetype(lines_.starts.size()) - 1, lastLineInSight());
  const qsizetype selFrom = selectionStart();
  const qsizetype selTo = selectionEnd();
  for (qsizetype line = first; line <= last; ++line) {
    const qreal y = kMargin + qreal(line) * lineHeight_ - top;
    const qreal baseline = y + ascent_;
    const qsizetype begin = lines_.starts[std::size_t(line)];
    const qsizetype end = lineEnd(line);
    painter.setPen(colours.color(QPalette::Text));
    // The whole line is drawn in the text colour first. The selected part is then filled with the
    // highlight colour and drawn again over it.
    drawSpan(painter, {begin, end}, QPointF(kMargin, baseline));
    const qsizetype from = std::max(begin, selFrom);
    const qsizetype to = std::min(end, selTo);
    if (from < to) {
      const qreal x0 = kMargin + xOf({line, from});
      const qreal x1 = kMargin + xOf({line, to});
      painter.fillRect(QRectF(x0, y, x1 - x0, lineHeight_), colours.color(QPalette::Highlight));
      painter.setPen(colours.color(QPalette::HighlightedText));
      drawSpan(painter, {from, to}, QPointF(x0, baseline));
    }
  }
  // The caret, one pixel wide, shows only while the view has focus. The focus handlers repaint to
  // show or hide it.
  if (hasFocus()) {
    const qsizetype line = caretLine();
    const qreal x = kMargin + xOf({line, cursor_});
    const qreal y = kMargin + qreal(line) * lineHeight_ - top;
    painter.fillRect(QRectF(x, y, 1, lineHeight_), colours.color(QPalette::Text));
  }
}

void TokenView::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A change in height alone keeps the lines; only the scroll range changes.
  if (laidOutWidth_ != wrapWidth()) wrapAll();
  updateScrollBars();
}

void TokenView::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) measureFont();
}

void TokenView::keyPressEvent(QKeyEvent* event) {
  if (event == QKeySequence::Copy) {
    copy();
    return;
  }
  if (event == QKeySequence::SelectAll) {
    selectAll();
    return;
  }
  // Unbound keys are ignored below, so they pass on to the parent widget.
  const std::optional<Motion> motion = MotionOf(*event);
  if (!motion) {
    event->ignore();
    return;
  }
  // Shift alone decides whether to select. MotionOf maps both the move key and the select key of a
  // binding to the same motion.
  const bool select = event->modifiers() & Qt::ShiftModifier;
  move(*motion, select);
  if (select) offerSelection();
}

std::optional<TokenView::Motion> TokenView::MotionOf(const QKeyEvent& event) {
  struct Binding {
    QKeySequence::StandardKey move;
    QKeySequence::StandardKey select;
    Motion motion;
  };
  static constexpr Binding kBindings[] = {
      {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Motion::NextChar},
      {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, Motion::PreviousChar},
      {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, Motion::NextWord},
      {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, Motion::PreviousWord},
      {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Motion::NextLine},
      {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Motion::PreviousLine},
      {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, Motion::NextPage},
      {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, Motion::PreviousPage},
      {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, Motion::LineStart},
      {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, Motion::LineEnd},
      {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, Motion::DocumentStart},
      {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, Motion::DocumentEnd},
  };
  for (const Binding& binding : kBindings) {
    if (event.matches(binding.move) || event.matches(binding.select)) return binding.motion;
  }
  return std::nullopt;
}

void TokenView::move(Motion motion, bool select) {
  const qsizetype line = caretLine();
  // Also lays out the line after the caret, so lastLine below is past the caret line whenever one
  // follows.
  layOutLine(line + 1);
  const qsizetype lastLine = qsizetype(lines_.starts.size()) - 1;
  switch (motion) {
    case Motion::NextChar: step(true, select, false); break;
    case Motion::PreviousChar: step(false, select, false); break;
    case Motion::NextWord: step(true, select, true); break;
    case Motion::PreviousWord: step(false, select, true); break;
    case Motion::NextLine: moveToLine(line + 1, select); break;
    case Motion::PreviousLine: moveToLine(line - 1, select); break;
    case Motion::NextPage: moveToLine(line + visibleLineCount(), select); break;
    case Motion::PreviousPage: moveToLine(line - visibleLineCount(), select); break;
    case Motion::LineStart: moveCursor(lines_.starts[std::size_t(line)], select); break;
    // On every line but the last, the end equals the next line's start. atLineEnd keeps the caret
    // drawn at the end of this line, not the start of the next.
    case Motion::LineEnd: moveCursor(lineEnd(line), select, line < lastLine); break;
    case Motion::DocumentStart: moveCursor(0, select); break;
    case Motion::DocumentEnd: moveCursor(text_.size(), select); break;
  }
}

void TokenView::step(bool forward, bool select, bool byUnit) {
  // With a selection and no Shift, the caret collapses to the edge in the direction of travel and
  // does not step.
  if (hasSelection() && !select) {
    moveCursor(forward ? selectionEnd() : selectionStart(), false);
    return;
  }
  qsizetype at = cursor_;
  if (forward && at < text_.size()) {
    if (byUnit) {
      at += TokenUnitLength(text_, at);
    } else {
      // Only the position after the character is used; a surrogate pair is stepped over whole.
      advanceAt(at, &at);
    }
  } else if (!forward && at > 0) {
    const bool pair = at >= 2 && text_[at - 1].isLowSurrogate() && text_[at - 2].isHighSurrogate();
    // Back by a unit goes to the start of the unit holding the previous character. For example,
    // with the caret at 8 after "<A7><A7>", it goes to 4.
    at = byUnit ? unitStartAtOrBefore(at - 1) : at - (pair ? 2 : 1);
  }
  moveCursor(at, select);
}

void TokenView::moveToLine(qsizetype line, bool select) {
  // Across repeated Up and Down presses, the first press's x is kept, so short lines do not drag
  // the caret left.
  const qreal x = preferredX_ >= 0 ? preferredX_ : xOf({caretLine(), cursor_});
  layOutLine(line);
  const qsizetype target = std::clamp<qsizetype>(line, 0, qsizetype(lines_.starts.size()) - 1);
  bool atEnd = false;
  const qsizetype position = positionAt(LinePoint{target, x}, &atEnd);
  moveCursor(position, select, atEnd);
  // Set after moveCursor, because moveCursor resets preferredX_ to −1.
  preferredX_ = x;
}

void TokenView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  bool atEnd = false;
  const qsizetype position = positionAt(event->position().toPoint(), &atEnd);
  // Shift+click extends the selection from the existing anchor.
  moveCursor(position, event->modifiers() & Qt::ShiftModifier, atEnd);
  mouseSelecting_ = true;
}

void TokenView::mouseMoveEvent(QMouseEvent* event) {
  if (!mouseSelecting_ || !(event->buttons() & Qt::LeftButton)) return;
  const QPoint point = event->position().toPoint();
  // Dragging past the top or the bottom scrolls on, a line per move.
  QScrollBar* bar = verticalScrollBar();
  // Scrolling calls scrollContentsBy, which lays out the newly shown lines. positionAt then reads
  // the new scroll value.
  if (point.y() < 0) bar->setValue(bar->value() - int(std::ceil(lineHeight_)));
  if (point.y() > viewport()->height()) bar->setValue(bar->value() + int(std::ceil(lineHeight_)));
  bool atEnd = false;
  const qsizetype position = positionAt(point, &atEnd);
  moveCursor(position, true, atEnd);
}

void TokenView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !mouseSelecting_) return;
  mouseSelecting_ = false;
  // Only a drag started by a press here offers its selection.
  offerSelection();
}

void TokenView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || text_.isEmpty()) return;
  // A double click takes the whole token under the pointer.
  bool atEnd = false;
  qsizetype position = positionAt(event->position().toPoint(), &atEnd);
  const qsizetype line = lineOf(position);
  qsizetype at = lines_.starts[std::size_t(line)];
  const qsizetype end = lineEnd(line);
  // A click at or past the end of a line takes the last character of that line.
  if (atEnd || position == end) position = std::max(at, end - 1);
  while (at + TokenUnitLength(text_, at) <= position && at < end) at += TokenUnitLength(text_, at);
  anchor_ = at;
  // Selects that unit, with the anchor at its start.
  moveCursor(std::min(at + TokenUnitLength(text_, at), text_.size()), true);
  mouseSelecting_ = false;
  offerSelection();
}

void TokenView::scrollContentsBy(int dx, int dy) {
  // Lines come into sight: lay them out. At the very end the guess at the
  // lines still ahead gives way to all of them, so the end shows right.
  QScrollBar* bar = verticalScrollBar();
  // At the bottom of the range, the line count is still only a guess, so all lines are laid out.
  // updateScrollBars then sets the true range.
  if (!lines_.complete && bar->value() >= bar->maximum()) layOutPast(text_.size());
  layOutLine(lastLineInSight());
  updateScrollBars();
  QAbstractScrollArea::scrollContentsBy(dx, dy);
}

void TokenView::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createContextMenu();
  // popup does not block, so the menu deletes itself when it closes.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void TokenView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void TokenView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

void TokenView::measureFont() {
  const QFontMetricsF metrics(font());
  // The widths wait until a text needs them: each costs the font a glyph
  // load, and a window starts with the box empty.
  asciiMeasured_ = false;
  // The cached widths belong to the old font.
  otherAdvances_.clear();
  // At least 1, because the line height divides positions in several places (visibleLineCount,
  // lastLineInSight, positionAt).
  lineHeight_ = std::max<qreal>(1, metrics.lineSpacing());
  ascent_ = metrics.ascent();
  wrapAll();
  updateScrollBars();
}

const CharAdvances& TokenView::measuredAdvances() const {
  if (!asciiMeasured_) {
    const QFontMetricsF metrics(font());
    // Fills the table once per font. measureFont clears asciiMeasured_ so that it is filled again.
    for (char16_t c = 0; c < 128; ++c) {
      advances_.ascii[c] =
          IsControl(c) ? metrics.horizontalAdvance(u' ') : metrics.horizontalAdvance(QChar(c));
    }
    asciiMeasured_ = true;
  }
  return advances_;
}

void TokenView::wrapAll() {
  // Recorded so that setPlainText and resizeEvent can tell whether the lines still match the
  // viewport width.
  laidOutWidth_ = wrapWidth();
  lines_ = TokenLines{};
  // Lines are laid out only through the caret plus the look-ahead, so the caret line is known and
  // the rest waits until it is shown.
  layOutPast(std::min(cursor_, text_.size()));
  viewport()->update();
}

void TokenView::layOutPast(qsizetype position) const {
  // Nothing to do once the layout is complete, or when a known line already starts past position.
  if (lines_.complete || lines_.starts.back() > position) return;
  if (text_.isEmpty()) {
    // One empty line, and no width measured for it.
    lines_.complete = true;
    return;
  }
  WrapTokenLinesPast(text_, laidOutWidth_, measuredAdvances(), lines_, position + kLookAhead);
}

void TokenView::layOutLine(qsizetype line) const {
  while (!lines_.complete && qsizetype(lines_.starts.size()) <= line + 1) layOutPast(lines_.starts.back());
}

qsizetype TokenView::lineCountGuess() const {
  const auto known = qsizetype(lines_.starts.size());
  if (lines_.complete) return known;
  // The rest at the characters per line of the lines laid out so far.
  const qreal perLine = qreal(lines_.starts.back()) / qreal(std::max<qsizetype>(1, known - 1));
  const qreal rest = qreal(text_.size() - lines_.starts.back());
  // At least one line is counted for the stretch after the last known start.
  return known - 1 + std::max<qsizetype>(1, qsizetype(std::ceil(rest / std::max<qreal>(1, perLine))));
}

qsizetype TokenView::lastLineInSight() const {
  // Can be past the lines laid out so far; callers lay it out or clamp it.
  return qsizetype((verticalScrollBar()->value() + viewport()->height() - kMargin) / lineHeight_);
}

void TokenView::updateScrollBars() {
  const qreal height = 2 * kMargin + qreal(lineCountGuess()) * lineHeight_;
  QScrollBar* bar = verticalScrollBar();
  // The content height less the viewport height, never below 0. For example, 400 lines of 16 plus
  // margins of 8 is 6408; a viewport of 600 gives a maximum of 5808.
  bar->setRange(0, std::max(0, int(std::ceil(height)) - viewport()->height()));
  bar->setPageStep(viewport()->height());
  bar->setSingleStep(std::max(1, int(std::lround(lineHeight_))));
}

qreal TokenView::wrapWidth() const { return std::max<qreal>(1, viewport()->width() - 2 * kMargin); }

qsizetype TokenView::lineOf(qsizetype position) const {
  layOutPast(position);
  const std::vector<qsizetype>& starts = lines_.starts;
  return qsizetype(std::upper_bound(starts.begin(), starts.end(), position) - starts.begin()) - 1;
}

qsizetype TokenView::lineEnd(qsizetype line) const {
  layOutLine(line);
  return line + 1 < qsizetype(lines_.starts.size()) ? lines_.starts[std::size_t(line + 1)] : text_.size();
}

qsizetype TokenView::caretLine() const {
  const qsizetype line = lineOf(cursor_);
  // A caret on a wrap with cursorAtLineEnd_ set is shown at the end of the line above.
  return cursorAtLineEnd_ && line > 0 && lines_.starts[std::size_t(line)] == cursor_ ? line - 1 : line;
}

qreal TokenView::advanceAt(qsizetype at, qsizetype* next) const {
  const QChar c = text_[at];
  if (c.unicode() < 128) {
    *next = at + 1;
    return measuredAdvances().ascii[c.unicode()];
  }
  const qsizetype length = CharacterLength(text_, at);
  *next = at + length;
  // A length of 2 is joined from its surrogate pair into one code point before it is measured.
  return advances_.other(length == 2 ? QChar::surrogateToUcs4(c, text_[at + 1]) : c.unicode());
}

qreal TokenView::xOf(LinePlace place) const {
  qreal x = 0;
  // Adds the advances from the line start, one character at a time, so the cost grows with the
  // length of the line.
  for (qsizetype at = lines_.starts[std::size_t(place.line)]; at < place.position;) x += advanceAt(at, &at);
  return x;
}

qsizetype TokenView::positionAt(LinePoint point, bool* atLineEnd) const {
  const qsizetype line = point.line;
  const qreal x = point.x;
  const qsizetype end = lineEnd(line);
  qreal left = 0;
  for (qsizetype at = lines_.starts[std::size_t(line)]; at < end;) {
    qsizetype next = at;
    const qreal width = advanceAt(at, &next);
    // The nearer edge of a character wins. With widths of 8, x = 3 gives 0, and x = 5 gives 1.
    if (x < left + width / 2) {
      *atLineEnd = false;
      return at;
    }
    left += width;
    at = next;
  }
  *atLineEnd = line + 1 < qsizetype(lines_.starts.size());
  return end;
}

qsizetype TokenView::positionAt(const QPoint& point, bool* atLineEnd) const {
  const qreal y = point.y() + verticalScrollBar()->value() - kMargin;
  const auto wanted = std::max<qsizetype>(0, qsizetype(std::floor(y / lineHeight_)));
  layOutLine(wanted);
  // Points below the text land on the last laid-out line.
  const auto line = std::min<qsizetype>(wanted, qsizetype(lines_.starts.size()) - 1);
  return positionAt(LinePoint{line, point.x() - kMargin}, atLineEnd);
}

qsizetype TokenView::unitStartAtOrBefore(qsizetype position) const {
  if (position >= text_.size()) return text_.size();
  // Lines break only between units, so scanning from a line start stays on unit boundaries.
  qsizetype at = lines_.starts[std::size_t(lineOf(position))];
  for (qsizetype next = at; next <= position && next < text_.size(); next += TokenUnitLength(text_, next))
    at = next;
  return at;
}

void TokenView::moveCursor(qsizetype position, bool select, bool atLineEnd) {
  const bool hadSelection = hasSelection();
  const qsizetype oldAnchor = anchor_;
  const qsizetype oldCursor = cursor_;
  cursor_ = std::clamp<qsizetype>(position, 0, text_.size());
  // Without select, the anchor follows, which clears any selection.
  if (!select) anchor_ = cursor_;
  cursorAtLineEnd_ = atLineEnd;
  preferredX_ = -1;
  ensureCaretVisible();
  viewport()->update();
  // The signal fires only if a selection existed before or exists now, and an end of it moved.
  if ((hadSelection || hasSelection()) && (anchor_ != oldAnchor || cursor_ != oldCursor))
    emit selectionChanged();
  if (cursor_ != oldCursor || anchor_ != oldAnchor) tellCaret();
}

void TokenView::tellCaret() const {
  if (!QAccessible::isActive()) return;
  // The accessibility events take a non-const object.
  auto* self = const_cast<TokenView*>(this);
  QAccessibleTextCursorEvent caret(self, int(cursor_));
  QAccessible::updateAccessibility(&caret);
  QAccessibleTextSelectionEvent selection(self, int(selectionStart()), int(selectionEnd()));
  selection.setCursorPosition(int(cursor_));
  QAccessible::updateAccessibility(&selection);
}

QRect TokenView::characterRect(qsizetype position) const {
  // A position outside the text, including the end, has no rectangle.
  if (position < 0 || position >= text_.size()) return {};
  const qsizetype line = lineOf(position);
  qsizetype next = position;
  const qreal width = advanceAt(position, &next);
  const QRectF local(kMargin + xOf({line, position}),
                     kMargin + qreal(line) * lineHeight_ - verticalScrollBar()->value(), width, lineHeight_);
  return QRect(viewport()->mapToGlobal(local.topLeft().toPoint()), local.size().toSize());
}

qsizetype TokenView::positionAtGlobal(const QPoint& global) const {
  bool atEnd = false;
  return positionAt(viewport()->mapFromGlobal(global), &atEnd);
}

void TokenView::scrollToPosition(qsizetype position) {
  const qsizetype line = lineOf(std::clamp<qsizetype>(position, 0, text_.size()));
  const qreal top = qreal(line) * lineHeight_;
  QScrollBar* bar = verticalScrollBar();
  // Scrolls only when the line is out of sight, and then puts its top at the top of the view.
  if (top < bar->value() || top + lineHeight_ + 2 * kMargin > bar->value() + viewport()->height())
    bar->setValue(int(std::floor(top)));
}

void TokenView::ensureCaretVisible() {
  // Lays out through the caret first, so caretLine and the scroll range are known.
  layOutPast(cursor_);
  updateScrollBars();  // the guess at the lines is better now
  QScrollBar* bar = verticalScrollBar();
  const qreal top = kMargin + qreal(caretLine()) * lineHeight_;
  const qreal bottom = top + lineHeight_;
  // Scrolls just far enough to bring the caret line, with its margin, into view at the nearer
  // edge.
  if (top - kMargin < bar->value()) {
    bar->setValue(int(std::floor(top - kMargin)));
  } else if (bottom + kMargin > bar->value() + viewport()->height()) {
    bar->setValue(int(std::ceil(bottom + kMargin)) - viewport()->height());
  }
}

void TokenView::offerSelection() const {
  // X11 and Wayland paste the last selection with the middle button.
  QClipboard* clipboard = QGuiApplication::clipboard();
  // Where the clipboard has no selection mode, nothing is offered.
  if (hasSelection() && clipboard->supportsSelection())
    clipboard->setText(selectedText(), QClipboard::Selection);
}

void TokenView::drawSpan(QPainter& painter, Span span, QPointF origin) const {
  const qsizetype from = span.from;
  const qsizetype to = span.to;
  const qreal baseline = origin.y();
  qreal x = origin.x();
  // Runs of printable ASCII in one call; anything else a character at a
  // time, at the place its advance gives, so hits and paint agree.
  qsizetype runStart = from;
  qreal runX = x;
  const auto flush = [&](qsizetype runEnd) {
    if (runEnd > runStart) painter.drawText(QPointF(runX, baseline), text_.mid(runStart, runEnd - runStart));
  };
  for (qsizetype at = from; at < to;) {
    const char16_t c = text_[at].unicode();
    qsizetype next = at;
    const qreal width = advanceAt(at, &next);
    // A character that is not ASCII, or a control, ends the current run. Controls are skipped but
    // still advance x by a space's width.
    if (c >= 128 || IsControl(c)) {
      flush(at);
      if (!IsControl(c)) painter.drawText(QPointF(x, baseline), text_.mid(at, next - at));
      runStart = next;
      runX = x + width;
    }
    x += width;
    at = next;
  }
  flush(to);
}

}  // namespace varnel
