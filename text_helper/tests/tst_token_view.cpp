// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The output box: the token string held exactly, selected and copied by
// mouse and keyboard like any read-only text box.
#include "token_view.h"

#include <QAction>
#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QtTest>

using namespace varnel;

namespace {

// A shown view of `width` pixels holding `text`, with the keyboard focus.
struct ShownView {
  // Sized to the output box's window height of 89 and shown before the text is set, so the lines
  // are laid out at `width`; focus lets the key clicks reach the view.
  ShownView(const QString& text, int width = 300) {
    view.resize(width, 89);
    view.show();
    view.setPlainText(text);
    view.setFocus();
  }
  // The point in the middle of character `at` of `line`.
  QPoint pointAt(qsizetype line, qsizetype at) const {
    const QFontMetricsF metrics(view.font());
    // `at` counts from the start of the whole text, so the line's start is taken off to find the
    // characters before it on that line.
    const QString before = view.lineText(line).left(at - view.lineStarts()[std::size_t(line)]);
    // The 4 is the margin assumed on each side; half the width of "<" puts the point
    // mid-character, which holds because the font is fixed-pitch.
    const qreal x = 4 + metrics.horizontalAdvance(before) + metrics.horizontalAdvance(u'<') / 2;
    const qreal y = 4 + (qreal(line) + 0.5) * metrics.lineSpacing();
    return QPointF(x, y).toPoint();
  }
  TokenView view;
};

}  // namespace

class TstTokenView : public QObject {
  Q_OBJECT
 private slots:
  void holdsTheTextExactly() {
    // Tokens, an unmatched "(", a tab, non-ASCII characters from UTF-8 bytes, and a trailing "<"
    // that begins no full token must all come back unchanged.
    ShownView shown(QStringLiteral("<A7><C2>(\t") + QString::fromUtf8("\xC3\xA9\xF0\x9F\x98\x80") + "<5");
    QCOMPARE(shown.view.toPlainText(),
             QStringLiteral("<A7><C2>(\t") + QString::fromUtf8("\xC3\xA9\xF0\x9F\x98\x80") + "<5");
    QCOMPARE(shown.view.property("plainText").toString(), shown.view.toPlainText());
    shown.view.setPlainText(QString());
    // Even an empty text has one line, starting at 0.
    QCOMPARE(shown.view.lineStarts(), std::vector<qsizetype>{0});
  }

  void keyboardSelectsAndCopies() {
    ShownView shown(QStringLiteral("<A7><C2><DE>"));
    QTest::keyClick(&shown.view, Qt::Key_Home, Qt::ControlModifier);
    // Plain Shift+Right moves one character at a time: four presses take exactly "<A7>".
    for (int i = 0; i < 4; ++i) QTest::keyClick(&shown.view, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(shown.view.selectedText(), QStringLiteral("<A7>"));
    // A word is a token.
    QTest::keyClick(&shown.view, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    // Ctrl+Shift+Right moved the selection's end from 4 to 8, one whole token.
    QCOMPARE(shown.view.selectedText(), QStringLiteral("<A7><C2>"));
    QTest::keySequence(&shown.view, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("<A7><C2>"));
    // Without Shift the caret leaves the selection at its end.
    QTest::keyClick(&shown.view, Qt::Key_Right);
    QVERIFY(!shown.view.hasSelection());
    // The caret stays at 8, where the selection ended, and does not step one further.
    QCOMPARE(shown.view.cursorPosition(), qsizetype(8));
    QTest::keyClick(&shown.view, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(shown.view.selectedText(), QStringLiteral("<DE>"));
    QTest::keySequence(&shown.view, QKeySequence::SelectAll);
    QCOMPARE(shown.view.selectedText(), shown.view.toPlainText());
  }

  void upAndDownKeepTheColumn() {
    // 60 tokens, 240 characters, in 200 pixels wrap onto several lines.
    ShownView shown(QStringLiteral("<A7><C2><DE>").repeated(20), 200);
    QVERIFY(shown.view.lineStarts().size() > 3);
    // The second line's start is the number of characters on the first line.
    const qsizetype perLine = shown.view.lineStarts()[1];
    QCOMPARE(perLine % 4, 0);  // whole tokens to a line
    // Position 5 is inside the second token, one character past its "<".
    shown.view.setSelection({.anchor = 5, .cursor = 5});
    QTest::keyClick(&shown.view, Qt::Key_Down);
    QCOMPARE(shown.view.cursorPosition(), perLine + 5);
    QTest::keyClick(&shown.view, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(shown.view.selectionStart(), perLine + 5);
    // The anchor stays where the caret was, and the cursor goes to the same column one line
    // further down.
    QCOMPARE(shown.view.selectionEnd(), 2 * perLine + 5);
    QTest::keyClick(&shown.view, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(shown.view.cursorPosition(), shown.view.toPlainText().size());
    // Ctrl+End also scrolls the caret into sight, which is the bottom of the view.
    QCOMPARE(shown.view.verticalScrollBar()->value(), shown.view.verticalScrollBar()->maximum());
  }

  void mouseSelects() {
    ShownView shown(QStringLiteral("<A7><C2><DE><EF>"));
    // A drag from the second token's "<" to the fourth's.
    QTest::mousePress(shown.view.viewport(), Qt::LeftButton, {}, shown.pointAt(0, 4) - QPoint(3, 0));
    // The move is built by hand so that it carries the left button as held, as a drag needs.
    QMouseEvent move(QEvent::MouseMove, shown.pointAt(0, 12) - QPoint(3, 0),
                     shown.view.viewport()->mapToGlobal(QPoint()), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(shown.view.viewport(), &move);
    QTest::mouseRelease(shown.view.viewport(), Qt::LeftButton, {}, shown.pointAt(0, 12) - QPoint(3, 0));
    // From position 4 to position 12 is the second and third tokens.
    QCOMPARE(shown.view.selectedText(), QStringLiteral("<C2><DE>"));
    // A double click takes the token under the pointer.
    QTest::mouseDClick(shown.view.viewport(), Qt::LeftButton, {}, shown.pointAt(0, 9));
    QCOMPARE(shown.view.selectedText(), QStringLiteral("<DE>"));
  }

  void contextMenuOffersCopyTheViewsActionsAndSelectAll() {
    ShownView shown(QStringLiteral("<A7><C2>"));
    QAction extra(QStringLiteral("Extra"));
    // The view's own actions appear between Copy and the separator.
    shown.view.addAction(&extra);
    // The menu is returned to the caller, who deletes it.
    std::unique_ptr<QMenu> menu(shown.view.createContextMenu());
    QStringList texts;
    for (QAction* action : menu->actions()) texts << action->text();
    // The empty text is the separator.
    QCOMPARE(texts, QStringList({"&Copy", "Extra", "", "Select All"}));
    QVERIFY(!menu->actions()[0]->isEnabled());  // nothing selected
    shown.view.selectAll();
    std::unique_ptr<QMenu> again(shown.view.createContextMenu());
    QVERIFY(again->actions()[0]->isEnabled());
    again->actions()[0]->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("<A7><C2>"));
  }

  void aNewTextDropsTheSelectionAndShowsTheChange() {
    // 300 tokens, 1200 characters, in 200 pixels are enough lines to scroll.
    ShownView shown(QStringLiteral("<A7>").repeated(300), 200);
    QSignalSpy selection(&shown.view, &TokenView::selectionChanged);
    shown.view.selectAll();
    QCOMPARE(selection.count(), 1);
    // Scrolled to the top first, so the later check shows the view moved to the change.
    shown.view.verticalScrollBar()->setValue(0);
    shown.view.setPlainText(QStringLiteral("<A7>").repeated(300) + "<C2>");
    QVERIFY(!shown.view.hasSelection());
    QCOMPARE(selection.count(), 2);
    // The caret goes to 1200, where the added token starts, and the view follows it to the bottom.
    QCOMPARE(shown.view.cursorPosition(), qsizetype(1200));
    QCOMPARE(shown.view.verticalScrollBar()->value(), shown.view.verticalScrollBar()->maximum());
    // A change inside a token puts the caret at the token's start.
    shown.view.setPlainText(QStringLiteral("<A7>").repeated(300) + "<C3>");
    // Only character 1202 differs from the previous text, yet the caret goes to 1200.
    QCOMPARE(shown.view.cursorPosition(), qsizetype(1200));
  }

  void widthChangesLayTheLinesOutAgain() {
    ShownView shown(QStringLiteral("<A7>").repeated(100), 600);
    const std::size_t wide = shown.view.lineStarts().size();
    // At 150 pixels fewer tokens fit on a line, so there are more lines.
    shown.view.resize(150, 89);
    QVERIFY(shown.view.lineStarts().size() > wide);
    // No line break falls inside a token.
    for (qsizetype start : shown.view.lineStarts()) QCOMPARE(start % 4, 0);
    // A larger font does too.
    const std::size_t narrow = shown.view.lineStarts().size();
    QFont font = shown.view.font();
    font.setPointSizeF(font.pointSizeF() * 2);
    shown.view.setFont(font);
    QVERIFY(shown.view.lineStarts().size() > narrow);
  }
};

QTEST_MAIN(TstTokenView)
#include "tst_token_view.moc"
