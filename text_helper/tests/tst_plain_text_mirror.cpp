// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The mirrored input text equals the box's own plain text after any edit.
#include "plain_text_mirror.h"

#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QtTest>

using namespace varnel;

class TstPlainTextMirror : public QObject {
  Q_OBJECT
 private slots:
  // The mirror reads the text present when it is made, and dialogueText turns its one line break
  // into CR LF.
  void startsWithTheTextThere() {
    QTextEdit box;
    box.setPlainText(QStringLiteral("Hi\nthere"));
    PlainTextMirror mirror(box.document());
    QCOMPARE(mirror.text(), QStringLiteral("Hi\nthere"));
    QCOMPARE(mirror.dialogueText(), QStringLiteral("Hi\r\nthere"));
  }

  // The inserted text holds characters that toPlainText() rewrites, so the mirror must apply the
  // same mapping to agree.
  void readsWhatThePlainTextWouldSay() {
    QTextEdit box;
    PlainTextMirror mirror(box.document());
    QTextCursor cursor(box.document());
    // A no-break space reads as a space, a line separator as a line break.
    cursor.insertText(QStringLiteral("a") + QChar(QChar::Nbsp) + u'b' + QChar(QChar::LineSeparator) + u'c');
    QCOMPARE(mirror.text(), box.toPlainText());
    QCOMPARE(mirror.dialogueText(), QStringLiteral("a b\r\nc"));
    // A table's frame marks read as line breaks.
    cursor.insertTable(2, 2);
    // insertTable leaves the cursor at the start of the first cell, so this text lands inside the
    // table.
    cursor.insertText(QStringLiteral("cell"));
    QCOMPARE(mirror.text(), box.toPlainText());
    // clear() replaces the whole document, which the mirror must follow down to an empty string.
    box.clear();
    QCOMPARE(mirror.text(), QString());
  }

  void followsRandomEdits() {
    static const QStringList pieces = {"the ",
                                       "Chrono",
                                       "\n",
                                       "\n ",
                                       "\"",
                                       "<A7>",
                                       QString(QChar(QChar::Nbsp)),
                                       QString::fromUtf8("\xF0\x9F\x98\x80"),
                                       "\r\n",
                                       "x\ry",
                                       "..."};
    QTextEdit box;
    box.show();
    PlainTextMirror mirror(box.document());
    // A fixed seed makes the 600 steps the same on every run, and each failure message names its
    // step.
    QRandomGenerator random(2029);
    for (int step = 0; step < 600; ++step) {
      const int length = box.document()->characterCount() - 1;
      QTextCursor cursor(box.document());
      cursor.setPosition(random.bounded(length + 1));
      // The selection runs from a random place for up to four characters, never past the end.
      cursor.setPosition(std::min(length, cursor.position() + random.bounded(5)), QTextCursor::KeepAnchor);
      switch (random.bounded(10)) {
        case 0: cursor.removeSelectedText(); break;
        case 1: box.undo(); break;
        case 2: box.redo(); break;
        // Replaces the whole document with one piece three times over.
        case 3: box.setPlainText(pieces[random.bounded(int(pieces.size()))].repeated(3)); break;
        case 4:
          cursor.beginEditBlock();  // several changes reported as one
          cursor.insertText(pieces[random.bounded(int(pieces.size()))]);
          cursor.movePosition(QTextCursor::Start);
          cursor.insertText(QStringLiteral("Hi"));
          cursor.endEditBlock();
          break;
        case 5:
          // Keys go through the box's own handling rather than cursor calls; its cursor is set
          // first so the key acts at the chosen place.
          box.setTextCursor(cursor);
          QTest::keyClick(&box, Qt::Key_Backspace);
          break;
        case 6:
          box.setTextCursor(cursor);
          QTest::keyClick(&box, Qt::Key_Return);
          break;
        default: cursor.insertText(pieces[random.bounded(int(pieces.size()))]); break;
      }
      QVERIFY2(mirror.text() == box.toPlainText(), qPrintable(QString::number(step)));
    }
    QString crlf = box.toPlainText();
    // At the end, the encoder's text is the plain text with every LF made CR LF.
    QCOMPARE(mirror.dialogueText(), crlf.replace(u'\n', QStringLiteral("\r\n")));
  }
};

QTEST_MAIN(TstPlainTextMirror)
#include "tst_plain_text_mirror.moc"
