// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A copy of a text document's plain text kept up to date from its change
// reports: an edit costs the characters it touched, not a read of the whole
// text, which at a million characters takes longer than encoding it.

#include <QObject>
#include <QString>

class QTextDocument;

namespace varnel {

class PlainTextMirror : public QObject {
  Q_OBJECT
 public:
  // Follows `document` from now on; it must outlive the mirror's use.
  explicit PlainTextMirror(QTextDocument* document, QObject* parent = nullptr);

  // Always equal to the document's toPlainText(), once its change is reported.
  const QString& text() const { return text_; }
  // The text as the encoder takes it: every line break as CR LF.
  QString dialogueText() const;

 private:
  void apply(int position, int removed, int added);

  QTextDocument* document_;
  QString text_;
};

}  // namespace varnel
