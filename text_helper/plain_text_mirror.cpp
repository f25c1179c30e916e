// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "plain_text_mirror.h"

#include "dialogue_encoder.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace varnel {

namespace {

// What QTextDocument::toPlainText() makes of the stored characters.
void ToPlain(QString& text) {
  for (QChar& c : text) {
    switch (c.unicode()) {
      case 0xFDD0:  // start of a frame
      case 0xFDD1:  // end of a frame
      case QChar::ParagraphSeparator:
      case QChar::LineSeparator: c = u'\n'; break;
      case QChar::Nbsp: c = u' '; break;
      default: break;
    }
  }
}

}  // namespace

PlainTextMirror::PlainTextMirror(QTextDocument* document, QObject* parent)
    : QObject(parent), document_(document), text_(document->toPlainText()) {
  connect(document, &QTextDocument::contentsChange, this, &PlainTextMirror::apply);
}

void PlainTextMirror::apply(int position, int removed, int added) {
  // Reports may count the document's closing paragraph separator, which
  // the plain text leaves out.
  const qsizetype length = document_->characterCount() - 1;
  const qsizetype from = std::clamp<qsizetype>(position, 0, text_.size());
  const qsizetype gone = std::clamp<qsizetype>(removed, 0, text_.size() - from);
  const qsizetype come = std::clamp<qsizetype>(added, 0, std::max<qsizetype>(length - from, 0));
  QString inserted;
  if (come > 0) {
    QTextCursor cursor(document_);
    cursor.setPosition(int(from));
    cursor.setPosition(int(from + come), QTextCursor::KeepAnchor);
    inserted = cursor.selectedText();
    ToPlain(inserted);
  }
  text_.replace(from, gone, inserted);
  if (text_.size() != length) text_ = document_->toPlainText();  // a report we cannot follow
}

QString PlainTextMirror::dialogueText() const { return DialogueLineBreaks(text_); }

}  // namespace varnel
