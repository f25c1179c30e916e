// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The input box's layout of a plain-text document: a paragraph is laid out
// when it is shown, hit or holds the caret, and a paragraph not laid out
// yet counts with the height its length gives in the box's fixed-pitch
// font. A paste of many paragraphs then lays out only those in sight, and
// a change lays out again only the paragraphs it touched.

#include <QAbstractTextDocumentLayout>
#include <QFont>

#include <vector>

class QTextBlock;

namespace varnel {

class ParagraphLayout final : public QAbstractTextDocumentLayout {
  Q_OBJECT
 public:
  explicit ParagraphLayout(QTextDocument* document);

  void draw(QPainter* painter, const PaintContext& context) override;
  int hitTest(const QPointF& point, Qt::HitTestAccuracy accuracy) const override;
  int pageCount() const override { return 1; }
  QSizeF documentSize() const override;
  QRectF frameBoundingRect(QTextFrame* frame) const override;
  QRectF blockBoundingRect(const QTextBlock& block) const override;

  // Paragraphs laid out now (the rest have a height by their length).
  int laidOutCount() const;

 protected:
  void documentChanged(int from, int charsRemoved, int charsAdded) override;

 private:
  struct Paragraph {
    qreal height = 0;
    bool laidOut = false;
  };
  qreal lineWidth() const;
  qreal guessHeight(const QTextBlock& block) const;
  // Lays `block` out if it is not, and puts it at its place.
  void layOut(const QTextBlock& block) const;
  qreal top(int number) const;
  // The paragraph at `y`, clamped to the document.
  int numberAt(qreal y) const;
  void sumTops() const;
  void tellSize() const;

  mutable std::vector<Paragraph> paragraphs_;
  mutable std::vector<qreal> tops_;  // by paragraph, when summed
  mutable bool topsSummed_ = false;
  mutable qreal toldHeight_ = -1;
  mutable QFont guessFont_;
  mutable qreal guessLineHeight_ = 1;
  mutable qreal guessCharWidth_ = 1;
};

}  // namespace varnel
