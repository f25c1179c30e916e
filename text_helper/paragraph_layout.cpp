// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "paragraph_layout.h"

#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace varnel {

namespace {

// Height laid out above a paragraph the box asks for: more than it shows.
constexpr qreal kSightAbove = 1024;

}  // namespace

ParagraphLayout::ParagraphLayout(QTextDocument* document) : QAbstractTextDocumentLayout(document) {}

// The page width less the margin on both sides, but never below 1, so the division in guessHeight
// stays finite and positive.
qreal ParagraphLayout::lineWidth() const {
  return std::max<qreal>(1, document()->pageSize().width() - 2 * document()->documentMargin());
}

// The one-character sample is measured only when the default font differs from the cached one, so
// later guesses cost a multiplication and a division.
qreal ParagraphLayout::guessHeight(const QTextBlock& block) const {
  const QFont font = document()->defaultFont();
  if (font != guessFont_) {
    // A line as the paragraphs' layouts make it, in the box's font.
    QTextLayout sample(QStringLiteral("x"), font);
    sample.beginLayout();
    const QTextLine line = sample.createLine();
    sample.endLayout();
    guessFont_ = font;
    guessLineHeight_ = line.height();
    guessCharWidth_ = line.naturalTextWidth();
  }
  // The block length counts the paragraph separator, hence the minus one: 120 characters 9 wide on
  // a 450 line give 1080, ceil(2.4) is 3 lines, and an empty paragraph still gets one line.
  const qreal width = qreal(block.length() - 1) * guessCharWidth_;
  return std::max<qreal>(1, std::ceil(width / lineWidth())) * guessLineHeight_;
}

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): Qt's QAbstractTextDocumentLayout
void ParagraphLayout::documentChanged(int from, int, int charsAdded) {
  QTextDocument* doc = document();
  // The first and last paragraphs the change touches; an end past the text gives an invalid block,
  // which is read as the last paragraph.
  const QTextBlock first = doc->findBlock(from);
  const QTextBlock last = doc->findBlock(from + charsAdded);
  const int start = first.isValid() ? first.blockNumber() : 0;
  const int end = last.isValid() ? std::max(start, last.blockNumber()) : doc->blockCount() - 1;
  // Paragraphs after the change are the old ones, moved: they keep their height.
  const int grown = doc->blockCount() - int(paragraphs_.size());
  const int oldSpan = end - start + 1 - grown;
  // Counts that do not fit the stored table rebuild every entry, each with its layout cleared and
  // a guessed height.
  if (oldSpan < 0 || start + oldSpan > int(paragraphs_.size())) {
    paragraphs_.assign(std::size_t(doc->blockCount()), Paragraph{});
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
      block.clearLayout();
      paragraphs_[std::size_t(block.blockNumber())].height = guessHeight(block);
    }
  } else {
    std::vector<Paragraph> changed;
    changed.reserve(std::size_t(end - start) + 1);
    for (QTextBlock block = first; block.isValid() && block.blockNumber() <= end; block = block.next()) {
      block.clearLayout();
      changed.push_back({.height = guessHeight(block), .laidOut = false});
    }
    const auto at = paragraphs_.begin() + start;
    paragraphs_.erase(at, at + oldSpan);
    paragraphs_.insert(paragraphs_.begin() + start, changed.begin(), changed.end());
  }
  // Tops are summed again on the next query, a repaint is asked for, and the new height is told
  // only if it changed.
  topsSummed_ = false;
  emit update();
  tellSize();
}

void ParagraphLayout::layOut(const QTextBlock& block) const {
  const auto number = std::size_t(block.blockNumber());
  if (number >= paragraphs_.size()) return;
  Paragraph& paragraph = paragraphs_[number];
  QTextLayout* layout = block.layout();
  // A paragraph is laid out again when it never was, or when its layout has lost its lines.
  if (!paragraph.laidOut || layout->lineCount() == 0) {
    layout->setTextOption(document()->defaultTextOption());
    // Kept after the layout: every caret placed and drawn would otherwise
    // read, break and shape the whole paragraph again.
    layout->setCacheEnabled(true);
    layout->beginLayout();
    qreal y = 0;
    // Lines are stacked at the full line width from y 0, so y ends as the paragraph's true height.
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
      line.setLineWidth(lineWidth());
      line.setPosition(QPointF(0, y));
      y += line.height();
    }
    layout->endLayout();
    paragraph.laidOut = true;
    if (y != paragraph.height) {
      paragraph.height = y;
      topsSummed_ = false;
    }
  }
  // Positioned on every call, since paragraphs above may have changed height after this one was
  // laid out.
  layout->setPosition(QPointF(document()->documentMargin(), top(int(number))));
}

// tops_ holds running sums from the top margin: margin 4 and heights 20 and 40 give tops 4 and 24.
void ParagraphLayout::sumTops() const {
  if (topsSummed_) return;
  tops_.resize(paragraphs_.size());
  qreal y = document()->documentMargin();
  for (std::size_t i = 0; i < paragraphs_.size(); ++i) {
    tops_[i] = y;
    y += paragraphs_[i].height;
  }
  topsSummed_ = true;
}

qreal ParagraphLayout::top(int number) const {
  sumTops();
  return tops_[std::size_t(number)];
}

int ParagraphLayout::numberAt(qreal y) const {
  sumTops();
  // upper_bound finds the first top past y, and the one before holds y: tops 4, 24, 64 and y 30
  // give 1, y above 4 clamps to 0, y past the end gives the last.
  const auto after = std::upper_bound(tops_.begin(), tops_.end(), y);
  return std::max(0, int(after - tops_.begin()) - 1);
}

QSizeF ParagraphLayout::documentSize() const {
  const qreal margin = document()->documentMargin();
  if (paragraphs_.empty()) return {document()->pageSize().width(), 2 * margin};
  const qreal bottom = top(int(paragraphs_.size()) - 1) + paragraphs_.back().height;
  return {document()->pageSize().width(), bottom + margin};
}

void ParagraphLayout::tellSize() const {
  const qreal height = documentSize().height();
  // Only a new height emits, so repeated calls from painting and hit tests stay quiet; the
  // const_cast is needed because the signal is not const.
  if (height == toldHeight_) return;
  toldHeight_ = height;
  emit const_cast<ParagraphLayout*>(this)->documentSizeChanged(documentSize());
}

QRectF ParagraphLayout::frameBoundingRect(QTextFrame*) const { return {QPointF(0, 0), documentSize()}; }

QRectF ParagraphLayout::blockBoundingRect(const QTextBlock& block) const {
  if (!block.isValid() || std::size_t(block.blockNumber()) >= paragraphs_.size()) return {};
  // The paragraphs just above are laid out too: the box scrolls to show this
  // one, and they must not move it when they are painted.
  qreal above = 0;
  for (QTextBlock before = block.previous(); before.isValid() && above < kSightAbove;
       before = before.previous()) {
    layOut(before);
    above += paragraphs_[std::size_t(before.blockNumber())].height;
  }
  layOut(block);
  const QRectF rect(block.layout()->position(),
                    QSizeF(lineWidth(), paragraphs_[std::size_t(block.blockNumber())].height));
  // Laying out above and here may have changed heights, so the size is told after.
  tellSize();
  return rect;
}

int ParagraphLayout::hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const {
  if (paragraphs_.empty()) return -1;
  const QTextBlock block = document()->findBlockByNumber(numberAt(point.y()));
  layOut(block);
  const QTextLayout* layout = block.layout();
  // The point in the paragraph's own coordinates, since its lines are placed relative to its
  // layout position.
  const QPointF local = point - layout->position();
  for (int i = 0; i < layout->lineCount(); ++i) {
    const QTextLine line = layout->lineAt(i);
    // Lines wholly above the point are skipped, but the last line takes any point below it.
    if (local.y() >= line.y() + line.height() && i + 1 < layout->lineCount()) continue;
    if (accuracy == Qt::ExactHit && !line.naturalTextRect().contains(local)) return -1;
    return block.position() + line.xToCursor(local.x());
  }
  return accuracy == Qt::ExactHit ? -1 : block.position();
}

void ParagraphLayout::draw(QPainter* painter, const PaintContext& context) {
  if (paragraphs_.empty()) return;
  const QRectF clip = context.clip.isValid() ? context.clip : QRectF(QPointF(0, 0), documentSize());
  painter->setPen(context.palette.color(QPalette::Text));
  for (QTextBlock block = document()->findBlockByNumber(numberAt(clip.top())); block.isValid();
       block = block.next()) {
    layOut(block);
    QTextLayout* layout = block.layout();
    // Paragraphs come in order, so the first one starting below the clip ends the painting.
    if (layout->position().y() > clip.bottom()) break;
    const int begin = block.position();
    const int end = begin + block.length() - 1;  // before the paragraph's end
    QList<QTextLayout::FormatRange> formats;
    for (const Selection& selection : context.selections) {
      // Each selection is clipped to this paragraph and made relative to its start; a selection
      // outside it adds nothing.
      const int from = std::max(selection.cursor.selectionStart(), begin);
      const int to = std::min(selection.cursor.selectionEnd(), end);
      if (from < to) formats.append({.start = from - begin, .length = to - from, .format = selection.format});
    }
    // The origin is zero because each layout already carries its position in the document.
    layout->draw(painter, QPointF(0, 0), formats, clip);
    // The caret is drawn in the paragraph whose range holds it, including the place after its last
    // character.
    if (context.cursorPosition >= begin && context.cursorPosition <= end)
      layout->drawCursor(painter, QPointF(0, 0), context.cursorPosition - begin);
  }
  // Heights found while painting are told after it: the box would change
  // its scroll bars under the painter.
  QMetaObject::invokeMethod(
      this, [this] { tellSize(); }, Qt::QueuedConnection);
}

int ParagraphLayout::laidOutCount() const {
  return int(
      std::count_if(paragraphs_.begin(), paragraphs_.end(), [](const Paragraph& p) { return p.laidOut; }));
}

}  // namespace varnel
