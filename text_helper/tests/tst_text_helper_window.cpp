// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogue_encoder.h"
#include "paragraph_layout.h"
#include "text_helper_window.h"
#include "token_lines.h"
#include "token_table.h"
#include "token_view.h"
#include "url_opener.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

using namespace varnel;

namespace {

// Looks a child up by type and object name; a missing one ends the run through qFatal, so callers
// never get null.
template <typename T>
T* Control(QWidget& window, const char* name) {
  T* control = window.findChild<T*>(QString::fromLatin1(name));
  if (!control) qFatal("no control %s", name);
  return control;
}

// Empty when the output and the caption show what the encoder makes of the
// input box; otherwise what differs.
QString Mismatch(QWidget& window) {
  // The box's plain text with its breaks made CR LF, encoded afresh, is the reference the window's
  // output must equal.
  const QString text = DialogueLineBreaks(Control<QTextEdit>(window, "RealText")->toPlainText());
  const EncodeResult expected = EncodeDialogue(text);
  const QString shown = Control<TokenView>(window, "RomText")->toPlainText();
  if (shown != expected.tokens)
    return QStringLiteral("output %1, encoder %2 for %3").arg(shown, expected.tokens, text);
  // The caption is checked only for a non-empty result, as an emptied box keeps the last caption.
  if (expected.charCount >= 1 &&
      window.windowTitle() != FormatStatistics(expected.charCount, expected.byteCount))
    return QStringLiteral("caption %1 for %2").arg(window.windowTitle(), text);
  return {};
}

// Empty when every line of the output ends between two tokens.
QString LineEndInsideAToken(const TokenView& view) {
  const QString text = view.toPlainText();
  QString joined;
  // For every line but the first, none of the three characters before its start may lie in a
  // token, and the lines joined must give the whole text, so nothing is lost or doubled.
  for (qsizetype line = 0; line < qsizetype(view.lineStarts().size()); ++line) {
    const qsizetype start = view.lineStarts()[std::size_t(line)];
    for (qsizetype back = 1; back <= 3 && line > 0; ++back) {
      if (TokenByteAt(text, start - back)) return QStringLiteral("line %1 starts inside a token").arg(line);
    }
    joined += view.lineText(line);
  }
  return joined == text ? QString() : QStringLiteral("the lines do not hold the text");
}

// Types `text` key by key; a line break is the Enter key.
void Type(QWidget* widget, const QString& text) {
  // "x\n y" is sent as "x", Return, " y", so line breaks come from the Enter key and not from
  // typed newline characters.
  const QStringList lines = text.split(u'\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    if (i > 0) QTest::keyClick(widget, Qt::Key_Return);
    QTest::keyClicks(widget, lines[i]);
  }
}

// A shown window the keyboard reaches, splash panel gone.
struct ShownWindow {
  // The window must be active for key clicks to reach it; the splash panel is hidden directly
  // rather than by a click, and focus goes to the input.
  ShownWindow() {
    window.show();
    window.activateWindow();
    // A window that never activates only warns, and the test goes on.
    if (!QTest::qWaitForWindowActive(&window)) qWarning("the window never became active");
    Control<QGroupBox>(window, "Frame1")->hide();
    input = Control<QTextEdit>(window, "RealText");
    output = Control<TokenView>(window, "RomText");
    input->setFocus();
  }
  // The anchor goes to from and the caret to to, so a from greater than to selects backwards;
  // placeCursor is the empty selection.
  void select(qsizetype from, qsizetype to) {
    QTextCursor cursor = input->textCursor();
    cursor.setPosition(int(from));
    cursor.setPosition(int(to), QTextCursor::KeepAnchor);
    input->setTextCursor(cursor);
  }
  void placeCursor(qsizetype at) { select(at, at); }

  TextHelperWindow window;
  QTextEdit* input = nullptr;
  TokenView* output = nullptr;
};

}  // namespace

class TstTextHelperWindow : public QObject {
  Q_OBJECT
 private slots:
  // Checks the window as built, before and after it is shown: frame flags, fixed geometry, fonts,
  // colours, stacking and focus order.
  void startsAsDesigned() {
    TextHelperWindow window;
    QCOMPARE(window.objectName(), QStringLiteral("Form1"));
    QCOMPARE(window.windowTitle(), QStringLiteral("0(0)"));
    QCOMPARE(window.size(), QSize(521, 176));
    // Equal minimum and maximum sizes hold the window at 521 by 176.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(!window.windowIcon().isNull());

    auto* real = Control<QTextEdit>(window, "RealText");
    auto* rom = Control<TokenView>(window, "RomText");
    auto* bar = Control<QPushButton>(window, "Command1");
    auto* frame = Control<QGroupBox>(window, "Frame1");
    // The output begins at y 88 while the input is 89 high, so the two boxes share one row of
    // pixels, and the panel covers both.
    QCOMPARE(real->geometry(), QRect(0, 0, 521, 89));
    QCOMPARE(rom->geometry(), QRect(0, 88, 521, 89));
    QCOMPARE(bar->geometry(), QRect(448, 0, 5, 89));
    QCOMPARE(frame->geometry(), QRect(0, 0, 521, 177));
    QVERIFY(!bar->isEnabled());
    QVERIFY(bar->text().isEmpty());
    QVERIFY(rom->toPlainText().isEmpty());
    QVERIFY(real->toPlainText().isEmpty());
    QCOMPARE(real->font().pointSizeF(), 15.0);
    QCOMPARE(rom->font().pointSizeF(), 9.75);
    QVERIFY(QFontInfo(real->font()).fixedPitch());
    QCOMPARE(real->palette().color(QPalette::Base), QColor(230, 242, 253));
    QCOMPARE(rom->palette().color(QPalette::Base), QColor(224, 224, 224));
    QVERIFY(QFontInfo(rom->font()).fixedPitch());

    // Stacking, topmost last: the panel over the bar over both boxes.
    const QObjectList order = window.children();
    QVERIFY(order.indexOf(frame) > order.indexOf(bar));
    QVERIFY(order.indexOf(bar) > order.indexOf(rom));
    QVERIFY(order.indexOf(rom) > order.indexOf(real));

    // Focus starts in the output; Tab goes on to the input, then the bar.
    QCOMPARE(window.focusWidget(), rom);
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::focusWidget(), rom);
    QStringList chain;
    // Follows the focus chain once round from the output, keeping only widgets that accept Tab
    // focus.
    for (QWidget* w = rom->nextInFocusChain(); w != rom; w = w->nextInFocusChain()) {
      if (w->focusPolicy() & Qt::TabFocus) chain << w->objectName();
    }
    QCOMPARE(chain, QStringList({"RealText", "Command1"}));
  }

  void splashPanelShowsTheHelp() {
    TextHelperWindow window;
    auto* frame = Control<QGroupBox>(window, "Frame1");
    auto* help = Control<QPlainTextEdit>(window, "Text1");
    auto* label = Control<QLabel>(window, "Label1");
    QCOMPARE(frame->title(), QStringLiteral("Varnel_Text . . . (Chrono Trigger Text Helper)"));
    QCOMPARE(QString::fromUtf16(kTextHelperHelp),
             QStringLiteral("Varnel_Text does NOT edit text in the ROM.  It simply \r\n"
                            "translated text that you type in into its compressed form.\r\n\r\n"
                            "It is easy to type the Hex values into your favorite editor, but \r\n"
                            "make sure you download a Chrono Trigger Table file (so you \r\n"
                            "know where to place the text :-)\r\n"));
    // The help is stored with CR LF breaks while the plain-text box holds LF, so the comparison
    // swaps them.
    QCOMPARE(help->toPlainText(), QString::fromUtf16(kTextHelperHelp).replace("\r\n", "\n"));
    QCOMPARE(help->geometry(), QRect(8, 16, 505, 129));
    QCOMPARE(help->palette().color(QPalette::Base), QColor(255, 255, 192));
    QVERIFY(help->font().bold());
    QCOMPARE(help->font().pointSizeF(), 12.0);
    QCOMPARE(help->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(label->text(), QStringLiteral("CLICK ANYWHERE TO START!!!"));
    QCOMPARE(label->geometry(), QRect(8, 152, 505, 25));
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    QVERIFY(label->font().bold() && label->font().italic());
    QCOMPARE(label->font().pointSizeF(), 9.75);
  }

  void typingEncodesIntoOutputAndCaption() {
    TextHelperWindow window;
    window.show();
    auto* real = Control<QTextEdit>(window, "RealText");
    auto* rom = Control<TokenView>(window, "RomText");
    QTest::keyClicks(real, "the");
    // Three typed characters give one token, so the expected caption reads char=3 bytes=1 with 33
    // percent.
    QCOMPARE(rom->toPlainText(), QStringLiteral("<21>"));
    QCOMPARE(window.windowTitle(), QStringLiteral("char=3  bytes=1  {33%}"));

    // Deleting everything empties the output and keeps the last caption.
    QTest::keyClick(real, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(real, Qt::Key_Backspace);
    QVERIFY(real->toPlainText().isEmpty());
    QVERIFY(rom->toPlainText().isEmpty());
    QCOMPARE(window.windowTitle(), QStringLiteral("char=3  bytes=1  {33%}"));
  }

  void enterArrivesAsCrLf() {
    TextHelperWindow window;
    auto* real = Control<QTextEdit>(window, "RealText");
    auto* rom = Control<TokenView>(window, "RomText");
    QTest::keyClicks(real, "x");
    QTest::keyClick(real, Qt::Key_Return);
    QTest::keyClicks(real, " y");
    // Enter reaches the encoder as CR LF: "x", CR, LF, " y" is five characters in three bytes,
    // hence char=5 and 60 percent.
    QCOMPARE(rom->toPlainText(), QStringLiteral("<D1><06><D2>"));
    QCOMPARE(window.windowTitle(), QStringLiteral("char=5  bytes=3  {60%}"));
  }

  // The box's plain text is what gets encoded: a no-break space reads as a
  // space, a line separator (Shift+Enter) as a line break.
  void readsTheBoxAsPlainText() {
    TextHelperWindow window;
    auto* real = Control<QTextEdit>(window, "RealText");
    auto* rom = Control<TokenView>(window, "RomText");
    QTextCursor(real->document())
        .insertText(QStringLiteral("a") + QChar(QChar::Nbsp) + u'b' + QChar(QChar::LineSeparator) + u'c');
    QCOMPARE(rom->toPlainText(), EncodeDialogue(u"a b\r\nc").tokens);
    QCOMPARE(Mismatch(window), QString());
  }

  void pastedTextIsEncodedWhole() {
    TextHelperWindow window;
    auto* real = Control<QTextEdit>(window, "RealText");
    auto* rom = Control<TokenView>(window, "RomText");
    real->setPlainText(QStringLiteral("Hello, world."));
    // setPlainText puts all thirteen characters in at once; the expected percentages match bytes
    // times 100 over characters rounded down, as 1000 over 13 gives 76.
    QCOMPARE(rom->toPlainText(), QStringLiteral("<A7><84><82><E9><EF><D0><38><C5><BD><E8>"));
    QCOMPARE(window.windowTitle(), QStringLiteral("char=13  bytes=10  {76%}"));
  }

  // Each kind of edit, through the keyboard: afterwards the output and the
  // caption equal the encoder's result for the whole box.
  void followsEveryKindOfEdit_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("edit");
    // Each row names an edit; the test body picks the keys and positions from that name.
    const auto row = [](const char* name, const QString& start, const QString& edit) {
      QTest::newRow(name) << start << edit;
    };
    row("type at the start", "Hello there.", "start");
    row("type in the middle", "Hello there.", "middle");
    row("type at the end", "Hello there.", "end");
    row("Enter in the middle", "Hello there.", "enter");
    row("Delete forward", "Hello there.", "delete");
    row("delete a selection", "Chrono and Frog\nwent home.", "cut");
    row("paste over a selection", "Chrono and Frog\nwent home.", "paste");
    row("undo", "Chrono and Frog", "undo");
    row("redo", "Chrono and Frog", "redo");
    // A quote typed first turns every later opening quote into a closing
    // one and back: the tokens change to the very end of the text.
    row("a quote flips every quote after it", "\"Hi,\" he said. \"Bye.\"", "quote");
    // A typed "<" hides the three characters behind it from the walk.
    row("a typed < puts the walk out of step", "the 5 Dad", "bracket");
  }
  // Each edit is made with the keyboard or clipboard on a shown window; afterwards the output must
  // have changed and must match the encoder.
  void followsEveryKindOfEdit() {
    QFETCH(QString, start);
    QFETCH(QString, edit);
    ShownWindow shown;
    shown.input->setPlainText(start);
    // The start text is checked first, so a later mismatch can come only from the edit.
    QVERIFY2(Mismatch(shown.window).isEmpty(), qPrintable(Mismatch(shown.window)));
    // The output before the edit, kept to check that the edit changed it.
    const QString before = shown.output->toPlainText();
    if (edit == "start") {
      shown.placeCursor(0);
      QTest::keyClicks(shown.input, "Oh, ");
    } else if (edit == "middle") {
      shown.placeCursor(5);
      QTest::keyClicks(shown.input, " you");
    } else if (edit == "end") {
      shown.input->moveCursor(QTextCursor::End);
      QTest::keyClicks(shown.input, " 1999 A.D.");
    } else if (edit == "enter") {
      shown.placeCursor(6);
      QTest::keyClick(shown.input, Qt::Key_Return);
    } else if (edit == "delete") {
      shown.placeCursor(2);
      QTest::keyClick(shown.input, Qt::Key_Delete);
    } else if (edit == "cut") {
      // Positions 3 to 19 span the break after the first line, so the deletion joins two
      // paragraphs.
      shown.select(3, 19);
      QTest::keyClick(shown.input, Qt::Key_Backspace);
    } else if (edit == "paste") {
      QGuiApplication::clipboard()->setText(QStringLiteral("Lucca!\nMarle"));
      // Positions 11 to 20 hold the last word of the first line, the break and the first word of
      // the second, which the two pasted lines replace.
      shown.select(11, 20);
      QTest::keySequence(shown.input, QKeySequence::Paste);
      QCOMPARE(shown.input->toPlainText(), QStringLiteral("Chrono and Lucca!\nMarle home."));
    } else if (edit == "undo" || edit == "redo") {
      shown.input->moveCursor(QTextCursor::End);
      QTest::keyClicks(shown.input, " ran");
      QVERIFY2(Mismatch(shown.window).isEmpty(), qPrintable(Mismatch(shown.window)));
      // Undo takes back the whole typed " ran", returning the box to the start text.
      QTest::keySequence(shown.input, QKeySequence::Undo);
      QCOMPARE(shown.input->toPlainText(), start);
      if (edit == "redo") {
        QTest::keySequence(shown.input, QKeySequence::Redo);
        QCOMPARE(shown.input->toPlainText(), start + " ran");
      }
    } else if (edit == "quote") {
      shown.placeCursor(0);
      QTest::keyClicks(shown.input, "\"");
      // The last token differs before and after, showing that the quote typed at the start changed
      // the end of the output.
      QVERIFY(before.endsWith("<E2>"));
      QVERIFY(shown.output->toPlainText().endsWith("<E1>"));
    } else if (edit == "bracket") {
      shown.placeCursor(0);
      QTest::keyClicks(shown.input, "<");
    }
    // After undo the box holds the start text again, so its output equals before; every other edit
    // must change it.
    if (edit != "undo") QVERIFY(shown.output->toPlainText() != before);
    QVERIFY2(Mismatch(shown.window).isEmpty(), qPrintable(Mismatch(shown.window)));
  }

  // Hundreds of random edits of every kind; after each one the output and
  // the caption are the encoder's, and the lines the view keeps from edit
  // to edit are those of a fresh layout.
  void randomEditsKeepTheOutputExact() {
    // Quotes and spaces appear twice, so they are picked more often.
    static const QStringList pieces = {"Chrono", "the ",   "there",       "\"", "\"",  "<", "<A7>",
                                       "5",      "Dad",    " ",           " ",  "...", "!", "(",
                                       "e",      "in the", "CHANCELLOR:", "'s", "x",   "5)"};
    ShownWindow shown;
    // Laid out whole, at the width the output has (its scroll bar comes and goes).
    TokenView fresh;
    fresh.setFont(shown.output->font());
    // With no vertical scroll bar the fresh view's viewport width depends only on its own width,
    // which is matched to the output's at each check.
    fresh.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fresh.show();
    // A fixed seed repeats the same 400 steps on every run.
    QRandomGenerator random(1515);
    for (int step = 0; step < 400; ++step) {
      const qsizetype length = shown.input->toPlainText().size();
      // Positions run from 0 to the length read before this step's edit, so each is a valid place
      // in the box.
      const auto somewhere = [&] { return random.bounded(length + 1); };
      switch (random.bounded(9)) {
        case 0:
        case 1:
          shown.placeCursor(somewhere());
          QTest::keyClicks(shown.input, pieces[random.bounded(int(pieces.size()))]);
          break;
        case 2:
          shown.placeCursor(somewhere());
          QTest::keyClick(shown.input, Qt::Key_Return);
          break;
        case 3:
          shown.placeCursor(somewhere());
          QTest::keyClick(shown.input, random.bounded(2) ? Qt::Key_Backspace : Qt::Key_Delete);
          break;
        case 4: {
          const qsizetype from = somewhere();
          // The selection covers up to eleven characters from there, cut short at the end of the
          // text.
          shown.select(from, std::min(length, from + random.bounded(12)));
          QTest::keyClick(shown.input, Qt::Key_Backspace);
          break;
        }
        case 5: {
          // Each paste holds a line break and a tab between two pieces.
          QGuiApplication::clipboard()->setText(pieces[random.bounded(int(pieces.size()))] + "\n\t" +
                                                pieces[random.bounded(int(pieces.size()))]);
          const qsizetype from = somewhere();
          shown.select(from, std::min(length, from + random.bounded(6)));
          QTest::keySequence(shown.input, QKeySequence::Paste);
          break;
        }
        case 6: QTest::keySequence(shown.input, QKeySequence::Undo); break;
        case 7: QTest::keySequence(shown.input, QKeySequence::Redo); break;
        default:
          if (length > 600) {  // keeps the text short enough to check often
            // Select all and typing replace the whole text with one word.
            QTest::keySequence(shown.input, QKeySequence::SelectAll);
            QTest::keyClicks(shown.input, "Frog");
          } else {
            shown.placeCursor(somewhere());
            QTest::keyClicks(shown.input, "\"Hi\" ");
          }
          break;
      }
      // The check runs after every step, with the step number in the failure message.
      const QString why = Mismatch(shown.window);
      QVERIFY2(why.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(why)));
      if (step % 10 == 0) {
        // The fresh view gets the output's viewport width plus both frame widths, so the two
        // viewports are equally wide, as checked next.
        fresh.resize(shown.output->viewport()->width() + 2 * shown.output->frameWidth(), 89);
        // Emptied and then given the whole text at once, the fresh view's line starts are those of
        // one full layout, compared with the ones the output keeps across edits.
        fresh.setPlainText(QString());
        fresh.setPlainText(shown.output->toPlainText());
        QCOMPARE(fresh.viewport()->width(), shown.output->viewport()->width());
        QVERIFY2(fresh.lineStarts() == shown.output->lineStarts(), qPrintable(QString::number(step)));
        // Every tenth step also checks that no output line starts inside a token.
        const QString inside = LineEndInsideAToken(*shown.output);
        QVERIFY2(inside.isEmpty(), qPrintable(inside));
      }
    }
  }

  // A long text is laid out only as far as the output shows it; after
  // every kind of edit the lines laid out are those of a whole layout, and
  // at the end of the text, scrolled to, the last line is shown and hit.
  void lazyLayoutEqualsWholeLayout_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("edit");
    // 600 copies of a 48-character sentence: one paragraph of 28,800 characters.
    const QString paragraph =
        QStringLiteral("Chrono and \"Frog\" went to the fair in 1000 A.D. ").repeated(600);
    // 1500 lines of 18 characters, 27,000 characters in all.
    const QString lines = QStringLiteral("Marle: Hi, Lucca!\n").repeated(1500);
    QTest::newRow("type at the start of a long paragraph") << paragraph << "start";
    QTest::newRow("type in the middle of a long paragraph") << paragraph << "middle";
    QTest::newRow("type at the end of a long paragraph") << paragraph << "end";
    QTest::newRow("a large paste") << QString() << "paste";
    QTest::newRow("delete across paragraphs") << lines << "cut";
    QTest::newRow("type in the middle of many lines") << lines << "middle";
  }
  void lazyLayoutEqualsWholeLayout() {
    QFETCH(QString, start);
    QFETCH(QString, edit);
    ShownWindow shown;
    shown.input->setPlainText(start);
    QScrollBar* bar = shown.output->verticalScrollBar();
    // The output starts scrolled to its top, so how far it is laid out depends on where the edit
    // takes it.
    bar->setValue(0);
    // Half the start text's length, used by the middle and cut rows.
    const qsizetype middle = start.size() / 2;
    if (edit == "start") {
      shown.placeCursor(0);
      QTest::keyClicks(shown.input, "Oh, ");
    } else if (edit == "middle") {
      shown.placeCursor(middle);
      QTest::keyClicks(shown.input, "\"5");
    } else if (edit == "end") {
      shown.input->moveCursor(QTextCursor::End);
      QTest::keyClicks(shown.input, " Bye.");
    } else if (edit == "paste") {
      // 3000 copies of a 31-character line, pasted into an empty box.
      QGuiApplication::clipboard()->setText(
          QStringLiteral("Robo: \"Ready!\" <5 in 2300 A.D.\n").repeated(3000));
      QTest::keySequence(shown.input, QKeySequence::Paste);
    } else if (edit == "cut") {
      // 1400 characters around the middle, crossing about 78 of the 18-character lines.
      shown.select(middle - 700, middle + 700);
      QTest::keyClick(shown.input, Qt::Key_Backspace);
    }
    QVERIFY2(Mismatch(shown.window).isEmpty(), qPrintable(Mismatch(shown.window)));
    const QString tokens = shown.output->toPlainText();
    QVERIFY(tokens.size() > 50000);

    TokenView whole;
    whole.setFont(shown.output->font());
    // A second view of the same size lays out all the tokens as the reference.
    whole.resize(shown.output->size());
    whole.show();
    whole.setPlainText(tokens);
    const std::vector<qsizetype>& all = whole.lineStarts();
    // Laid out so far: a part (all of it when the change is at the end, in
    // sight), and the same lines as the whole layout.
    const TokenLines& some = shown.output->linesLaidOut();
    // Only the row that edits at the end, whose change the output scrolls to, has laid out every
    // line.
    QCOMPARE(some.complete, edit == "end");
    QVERIFY(some.starts.size() <= all.size());
    // The laid-out line starts must be a prefix of the whole layout's.
    QVERIFY(std::equal(some.starts.begin(), some.starts.end(), all.begin()));

    // The end, scrolled to: every line laid out, the last one in sight.
    bar->setValue(bar->maximum());
    QVERIFY(shown.output->linesLaidOut().complete);
    QVERIFY(shown.output->linesLaidOut().starts == all);
    const QFontMetricsF metrics(shown.output->font());
    const int height = shown.output->viewport()->height();
    // The scroll range is the expected content height, the line count times the line spacing plus
    // 8, rounded up, less the viewport height.
    QCOMPARE(bar->maximum(), int(std::ceil(8 + qreal(all.size()) * metrics.lineSpacing())) - height);
    // A click on the last line and Shift+End take that line.
    const int lastLineMiddle = height - 4 - int(metrics.lineSpacing() / 2);
    // A click 5 pixels in from the left of the last line puts the caret at that line's start.
    QTest::mouseClick(shown.output->viewport(), Qt::LeftButton, {}, QPoint(5, lastLineMiddle));
    QCOMPARE(shown.output->cursorPosition(), all.back());
    QTest::keyClick(shown.output, Qt::Key_End, Qt::ShiftModifier);
    // Shift+End from there selects to the end of the text, which is the last line.
    QCOMPARE(shown.output->selectedText(), tokens.mid(all.back()));
  }

  // The input box lays out the paragraphs in sight and those the caret
  // meets, each as a whole text box would; the rest wait to be shown.
  void inputBoxLaysOutParagraphsWhenShown() {
    ShownWindow shown;
    // 4000 lines and a final paragraph with no break make 4001 paragraphs, numbered 0 to 4000.
    const QString text = QStringLiteral("Lucca: The Gate is open, \"go\" now!\n").repeated(4000) + "The end.";
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(shown.input, QKeySequence::Paste);
    // Events are processed so that size reports queued during painting are handled before the
    // checks.
    QApplication::processEvents();
    QVERIFY2(Mismatch(shown.window).isEmpty(), qPrintable(Mismatch(shown.window)));
    auto* layout = qobject_cast<ParagraphLayout*>(shown.input->document()->documentLayout());
    QVERIFY(layout);
    // Fewer than 100 of the 4001 paragraphs are laid out after the paste.
    QVERIFY(layout->laidOutCount() < 100);
    // The caret at the end is in sight, on the last line.
    QVERIFY(shown.input->viewport()->rect().contains(shown.input->cursorRect()));

    // A text box laid out by Qt alone, the same size: the same lines.
    QTextEdit whole;
    whole.setFont(shown.input->font());
    whole.setGeometry(shown.input->geometry());
    whole.show();
    whole.setPlainText(text);
    const auto lineStarts = [](const QTextBlock& block) {
      QList<int> starts;
      // blockBoundingRect makes either layout lay the block out, so its lines can be read.
      block.document()->documentLayout()->blockBoundingRect(block);
      for (int i = 0; i < block.layout()->lineCount(); ++i) starts << block.layout()->lineAt(i).textStart();
      return starts;
    };
    // The first, middle and last paragraphs.
    for (const int number : {0, 1999, 4000}) {
      QCOMPARE(lineStarts(shown.input->document()->findBlockByNumber(number)),
               lineStarts(whole.document()->findBlockByNumber(number)));
    }
    // Up and a click find the lines a whole layout has.
    QTest::keyClick(shown.input, Qt::Key_Up);
    whole.moveCursor(QTextCursor::End);
    QTest::keyClick(&whole, Qt::Key_Up);
    // Up from the end must land where the fully laid-out box puts it.
    QCOMPARE(shown.input->textCursor().position(), whole.textCursor().position());
    // One caret height below the caret after Up is the last line, so the click must reach
    // paragraph 4000.
    const QPoint lastLine =
        shown.input->cursorRect().center() + QPoint(0, shown.input->cursorRect().height());
    QTest::mouseClick(shown.input->viewport(), Qt::LeftButton, {}, lastLine);
    QCOMPARE(shown.input->textCursor().block().blockNumber(), 4000);

    // Typing in the middle lays out only the paragraph typed in, and what comes into sight.
    const int before = layout->laidOutCount();
    // The caret goes to the middle of the text, far from the paragraphs laid out so far.
    shown.placeCursor(text.size() / 2);
    QTest::keyClicks(shown.input, "x");
    QApplication::processEvents();
    // Typing one character lays out fewer than 50 further paragraphs.
    QVERIFY(layout->laidOutCount() < before + 50);
    QVERIFY(shown.input->viewport()->rect().contains(shown.input->cursorRect()));
    QVERIFY2(Mismatch(shown.window).isEmpty(), qPrintable(Mismatch(shown.window)));
  }

  void noOutputLineEndsInsideATokenAtAnyWidth() {
    ShownWindow shown;
    shown.input->setPlainText(QStringLiteral(
        "CHANCELLOR: What is it? (1) \"Hi\" a<5 <((x Marle, Lucca and Robo\n left in 1000 A.D.;\ttoo"));
    // From 30 to 900 pixels in steps of 7; up to 600 pixels the text must wrap onto more than one
    // line, so there are breaks to check.
    for (int width = 30; width <= 900; width += 7) {
      shown.output->resize(width, 89);
      QVERIFY(shown.output->lineStarts().size() > 1 || width > 600);
      const QString inside = LineEndInsideAToken(*shown.output);
      QVERIFY2(inside.isEmpty(), qPrintable(QStringLiteral("width %1: %2").arg(width).arg(inside)));
    }
    // In the window as designed: whole tokens on each line.
    shown.output->resize(521, 89);
    // At the designed width the first line must begin with these three tokens and end with a whole
    // one.
    QVERIFY(shown.output->lineText(0).startsWith("<63><EF><86>"));
    QVERIFY(shown.output->lineText(0).endsWith(">"));
  }

  void theOutputShowsWhereTheTextChanged() {
    ShownWindow shown;
    shown.input->setPlainText(QStringLiteral("Chrono and Frog went to the fair.\n").repeated(60));
    QScrollBar* bar = shown.output->verticalScrollBar();
    // Sixty lines make the output scroll.
    QVERIFY(bar->maximum() > 0);
    shown.input->moveCursor(QTextCursor::End);
    QTest::keyClicks(shown.input, "Bye!");
    // An edit at the end scrolls the output to its bottom, and one at the start back to its top.
    QCOMPARE(bar->value(), bar->maximum());
    shown.placeCursor(0);
    QTest::keyClicks(shown.input, "Hi ");
    QCOMPARE(bar->value(), 0);
  }

  void copyAsHexBytes_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("hex");
    const auto row = [](const char* name, const QString& input, const QString& hex) {
      QTest::newRow(name) << input << hex;
    };
    // The hex form is each token's two digits without brackets, one space apart, as the Hello row
    // shows beside the pasted-text test's output.
    row("Hi!", "Hi!", "A7 C2 DE");
    row("the", "the", "21");
    row("names", "Chrono and Frog", "13 EF 4B EF 17");
    row("Hello, world.", "Hello, world.", "A7 84 82 E9 EF D0 38 C5 BD E8");
    row("speaker tag", "CHANCELLOR: What is it?", "63 EF 86 EF 36 EF 2E DF");
    row("Enter and a space", "x\n y", "D1 06 D2");
  }
  void copyAsHexBytes() {
    QFETCH(QString, input);
    QFETCH(QString, hex);
    ShownWindow shown;
    // Typed key by key, so every row's text goes through the keyboard.
    Type(shown.input, input);
    QCOMPARE(shown.input->toPlainText(), input);
    // Ctrl+Shift+C from the input box, where the user has just typed...
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(shown.input, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), hex);
    // ...from the output box...
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    shown.output->setFocus();
    QTest::keyClick(shown.output, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), hex);
    // ...and from the output's context menu.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    std::unique_ptr<QMenu> menu(shown.output->createContextMenu());
    QAction* copyHex = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->text() == QStringLiteral("Copy as &Hex Bytes")) copyHex = action;
    }
    QVERIFY(copyHex);
    // The menu entry carries the same shortcut as the key presses above.
    QCOMPARE(copyHex->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+C")));
    copyHex->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), hex);
  }

  void copyAsHexBytesRefusesAnUnconvertedCharacter() {
    ShownWindow shown;
    QStringList told;
    // The notifier captures the title and message instead of showing them.
    shown.window.setNotifier([&](const QString& title, const QString& text) { told << title << text; });
    QTest::keyClicks(shown.input, "Hi!");
    QTest::keyClick(shown.input, Qt::Key_Return);
    QTest::keyClicks(shown.input, "Hi (a) 5");
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(shown.input, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));  // nothing copied
    QCOMPARE(told,
             QStringList({"Varnel_Text",
                          "Nothing was copied: the character \"(\" (U+0028) at line 2, column 4 is left "
                          "unconverted."}));
  }

  void ordinaryCopyStaysAndNothingToCopyIsDisabled() {
    ShownWindow shown;
    auto* copyHex = shown.window.findChild<QAction*>(QStringLiteral("mnucopyhex"));
    QVERIFY(copyHex);
    QVERIFY(!copyHex->isEnabled());  // nothing typed yet
    QTest::keyClicks(shown.input, "Chrono and Frog");
    QVERIFY(copyHex->isEnabled());
    shown.output->setFocus();
    QTest::keySequence(shown.output, QKeySequence::SelectAll);
    // Plain Copy still copies the bracketed tokens, not hex bytes.
    QTest::keySequence(shown.output, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("<13><EF><4B><EF><17>"));
  }

  void boxesKeepBlackTextOnTheirLightColours() {
    // A dark desktop theme gives light text; the light boxes must not show it.
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, Qt::white);
    QApplication::setPalette(dark);
    {
      // The window is built under the dark palette, as at a start on a dark desktop.
      TextHelperWindow window;
      for (const char* name : {"RealText", "RomText", "Text1"}) {
        auto* box = Control<QWidget>(window, name);
        QCOMPARE(box->palette().color(QPalette::Text), QColor(Qt::black));
        // A lightness above 180 of 255 keeps each base light.
        QVERIFY(box->palette().color(QPalette::Base).lightness() > 180);
      }
    }
    QApplication::setPalette(saved);
  }

  void splashHides_data() {
    // A press on the panel or on its help text, with any of these buttons, hides the panel at
    // once.
    QTest::addColumn<QString>("target");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left press on the panel") << "Frame1" << Qt::LeftButton;
    QTest::newRow("right press on the panel") << "Frame1" << Qt::RightButton;
    QTest::newRow("press on the help text") << "Text1" << Qt::LeftButton;
    QTest::newRow("middle press on the help text") << "Text1" << Qt::MiddleButton;
  }
  void splashHides() {
    QFETCH(QString, target);
    QFETCH(Qt::MouseButton, button);
    TextHelperWindow window;
    window.show();
    auto* frame = Control<QGroupBox>(window, "Frame1");
    // Presses on the help text go to its viewport, the widget that receives a scroll area's mouse
    // events.
    QWidget* widget = target == "Text1" ? Control<QPlainTextEdit>(window, "Text1")->viewport() : frame;
    QTest::mousePress(widget, button, {}, QPoint(20, 40));
    QVERIFY(frame->isHidden());  // at the press, before any release
  }

  void splashHidesOnCompletedClickOnTheLabel() {
    TextHelperWindow window;
    window.show();
    auto* frame = Control<QGroupBox>(window, "Frame1");
    auto* label = Control<QLabel>(window, "Label1");
    // The label, unlike the panel and the help text, hides the panel only when the click is
    // released.
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!frame->isHidden());
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(12, 10));
    QVERIFY(frame->isHidden());
  }

  // Without a mouse: a key puts the panel away (Enter only that), Tab goes
  // to the input, typing encodes; F1 and About from the keyboard and menus.
  void keyboardAloneGetsPastThePanelAndTypes_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::newRow("Enter only dismisses") << int(Qt::Key_Return) << "";
    QTest::newRow("Escape only dismisses") << int(Qt::Key_Escape) << "";
    QTest::newRow("Tab dismisses and moves on") << int(Qt::Key_Tab) << "";
  }
  void keyboardAloneGetsPastThePanelAndTypes() {
    QFETCH(int, key);
    QFETCH(QString, typed);
    TextHelperWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* frame = Control<QGroupBox>(window, "Frame1");
    auto* real = Control<QTextEdit>(window, "RealText");
    // When the window opens focus is in the output, so the key goes there, and the output must
    // stay empty.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(frame->isHidden());
    QCOMPARE(Control<TokenView>(window, "RomText")->toPlainText(), typed);
    // Where the key left focus elsewhere, one more Tab must take it to the input.
    if (QApplication::focusWidget() != real) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), real);
    QTest::keyClicks(real, QStringLiteral("the"));
    QCOMPARE(Control<TokenView>(window, "RomText")->toPlainText(), QStringLiteral("<21>"));
  }

  // Escape never closes the window; Ctrl+W closes it and Ctrl+Q ends the
  // program, from either box.
  void keyboardClosesTheWindow_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("inOutput");
    QTest::newRow("Ctrl+W in the input") << int(Qt::Key_W) << false;
    QTest::newRow("Ctrl+Q in the input") << int(Qt::Key_Q) << false;
    // Ctrl+Q is sent only from the input.
    QTest::newRow("Ctrl+W in the output") << int(Qt::Key_W) << true;
  }
  void keyboardClosesTheWindow() {
    QFETCH(int, key);
    QFETCH(bool, inOutput);
    ShownWindow w;
    QTest::keyClicks(w.input, QStringLiteral("the"));
    // The static_cast gives both branches of the conditional one type.
    QWidget* box = inOutput ? static_cast<QWidget*>(w.output) : w.input;
    box->setFocus();
    // Escape neither closes the window nor touches the typed text.
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(w.window.isVisible());
    QCOMPARE(w.input->toPlainText(), QStringLiteral("the"));
    // Ctrl+W and Ctrl+Q each leave the window hidden.
    QTest::keyClick(box, Qt::Key(key), Qt::ControlModifier);
    QVERIFY(!w.window.isVisible());
  }

  void helpAndAboutReachTheUser() {
    TextHelperWindow window;
    QStringList told;
    window.setNotifier(
        [&told](const QString& title, const QString& text) { told << title + QLatin1Char('|') + text; });
    QList<QUrl> opened;
    // The URL opener is replaced so the F1 file is recorded rather than opened, and the opener it
    // returns is put back at the end.
    const UrlOpener previous = InstallUrlOpener([&opened](const QUrl& url) {
      opened << url;
      return true;
    });
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened[0].isLocalFile());
    auto* output = Control<TokenView>(window, "RomText");
    std::unique_ptr<QMenu> menu(output->createContextMenu());
    QAction* about = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->objectName() == QLatin1String("mnuabout")) about = action;
    }
    QVERIFY(about);
    about->trigger();
    QCOMPARE(told.size(), 1);
    // The About text begins with the program's name and ends with the statement that it opens no
    // image.
    QVERIFY(told[0].startsWith(QStringLiteral("About Varnel_Text|Varnel_Text ")));
    QVERIFY(told[0].endsWith(QStringLiteral("Varnel_Text opens no image.")));
    InstallUrlOpener(previous);
  }

  void releaseAwayFromTheLabelKeepsTheSplash() {
    TextHelperWindow window;
    window.show();
    auto* frame = Control<QGroupBox>(window, "Frame1");
    auto* label = Control<QLabel>(window, "Label1");
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(10, 10));
    // A release 60 pixels above the label, outside it, leaves the panel shown.
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(10, -60));
    QVERIFY(!frame->isHidden());
  }
};

QTEST_MAIN(TstTextHelperWindow)
#include "tst_text_helper_window.moc"
