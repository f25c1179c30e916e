// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Line breaking of token strings: never inside a token, and the same lines
// whether laid out whole or again from a change.
#include "dialogue_encoder.h"
#include "token_lines.h"
#include "token_table.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace varnel;

namespace {

// Monospaced ASCII, wider characters beyond it.
CharAdvances Fixed(qreal ascii = 7.0, qreal other = 13.0) {
  // Every ASCII character gets the same advance, so line widths can be worked out by hand in the
  // fixed-width cases below.
  CharAdvances advances;
  advances.ascii.fill(ascii);
  // The width ignores the code point, so a surrogate pair and a lone 16-bit character outside
  // ASCII both measure `other`.
  advances.other = [other](char32_t) { return other; };
  return advances;
}

// Every ASCII character its own width, so lines fill unevenly.
CharAdvances Uneven() {
  CharAdvances advances;
  // The widths cycle through seven values from 3.0 to 10.5; for example '<' (60, 60 % 7 = 4)
  // measures 8.0 and 'A' (65, remainder 2) measures 5.5.
  for (std::size_t c = 0; c < advances.ascii.size(); ++c) advances.ascii[c] = 3.0 + qreal(c % 7) * 1.25;
  advances.other = [](char32_t code) { return 5.0 + qreal(code % 11); };
  return advances;
}

// Sums the advances the way a layout would see them: a valid surrogate pair counts once with its
// full code point, while a lone surrogate counts by its own 16-bit value.
qreal Width(QStringView text, const CharAdvances& advances) {
  qreal width = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.unicode() < 128) {
      width += advances.ascii[c.unicode()];
    } else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      width += advances.other(QChar::surrogateToUcs4(c, text[i + 1]));
      // Skips the low half, which has already been measured as part of the pair.
      ++i;
    } else {
      width += advances.other(c.unicode());
    }
  }
  return width;
}

// A token string with stray characters, typed "<" and a pair beyond 16 bits.
QString Tokens(QRandomGenerator& random, int pieces) {
  // Each piece is drawn uniformly and the concatenation is passed through EncodeDialogue, so the
  // tests see its `tokens` output, not the raw text.
  static const QStringList kPieces = {"Chrono and Frog",
                                      "Hi! ",
                                      "the",
                                      "\"",
                                      "(",
                                      "<",
                                      ">",
                                      "x\r\n y",
                                      "5",
                                      QString::fromUtf8("\xC3\xA9"),
                                      QString::fromUtf8("\xF0\x9F\x98\x80"),
                                      "<5",
                                      "What is it?",
                                      ";;;;;;;;;;;;;;;;;;;;"};
  QString text;
  for (int i = 0; i < pieces; ++i) text += kPieces[random.bounded(int(kPieces.size()))];
  return EncodeDialogue(text).tokens;
}

// Whether `at` starts a unit when the text is read in units from `from`.
bool StartsUnit(QStringView text, qsizetype from, qsizetype at) {
  // Hops from unit start to unit start and stops at the first start at or past `at`; a start that
  // jumps over `at` means `at` lies inside a unit.
  for (qsizetype p = from; p <= at; p += TokenUnitLength(text, p)) {
    if (p == at) return true;
  }
  return false;
}

// The layout rules, checked line by line.
void CheckLines(QStringView text, const std::vector<qsizetype>& lines, qreal width,
                const CharAdvances& advances) {
  QVERIFY(!lines.empty());
  // Even an empty text has one line, and it starts at 0.
  QCOMPARE(lines.front(), qsizetype(0));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const qsizetype begin = lines[i];
    const qsizetype end = i + 1 < lines.size() ? lines[i + 1] : text.size();
    // Lines are non-empty except for the single line of an empty text.
    QVERIFY(begin < end || (text.isEmpty() && lines.size() == 1));
    // Walking only from the previous line start keeps the check short, and it holds because the
    // previous start passed this same check.
    QVERIFY2(StartsUnit(text, i == 0 ? 0 : lines[i - 1], begin), "a line starts inside a unit");
    // No line ends inside a token: the next line never starts in one.
    for (qsizetype back = 1; back <= 3 && begin - back >= 0; ++back) {
      // Looks at up to three characters before the start, enough to cover a four-character token
      // such as "<A7>".
      QVERIFY2(!TokenByteAt(text, begin - back), "a line ends inside a token");
    }
    const qreal used = Width(text.mid(begin, end - begin), advances);
    const bool singleUnit = TokenUnitLength(text, begin) == end - begin;
    // A line may overflow only when it holds a single unit, like a 28-pixel token in a 5-pixel
    // box.
    QVERIFY2(used <= width + 1e-6 || singleUnit, "a line is wider than the box");
    // Greedy: the next unit would not have fitted.
    if (end < text.size()) {
      const qreal next = Width(text.mid(end, TokenUnitLength(text, end)), advances);
      // The 1e-6 slack keeps floating-point sums from flagging an exact fit as a break.
      QVERIFY2(used + next > width + 1e-6, "a line ends early");
    }
  }
}

}  // namespace

class TstTokenLines : public QObject {
  Q_OBJECT
 private slots:
  void unitLengths_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("at");
    QTest::addColumn<qsizetype>("length");
    const auto row = [](const char* name, const QString& text, qsizetype at, qsizetype length) {
      QTest::newRow(name) << text << at << length;
    };
    row("a token", "<A7>", 0, 4);
    // Only upper case after '<' forms a token here; otherwise '<' is a one-character unit.
    row("lower case is no token", "<a7>", 0, 1);
    row("cut short at the end", "<A7", 0, 1);
    // "<<" starts no token, so the first '<' stands alone and the token begins one character
    // later.
    row("a < before a token", "<<A7>", 0, 1);
    row("the token behind it", "<<A7>", 1, 4);
    row("a stray character", "(<A7>", 0, 1);
    row("a surrogate pair", QString::fromUtf8("\xF0\x9F\x98\x80"), 0, 2);
    // A high surrogate without its low half is a one-unit character, not a pair.
    row("a lone high surrogate", QString(QChar(0xD83D)) + u'x', 0, 1);
  }
  void unitLengths() {
    QFETCH(QString, text);
    QFETCH(qsizetype, at);
    QFETCH(qsizetype, length);
    QCOMPARE(TokenUnitLength(text, at), length);
  }

  void tokensFillWholeLines() {
    // 10 tokens of 4 x 7 pixels in 100 pixels: 3 to a line (84), never 3.5.
    const QString text = QStringLiteral("<A7>").repeated(10);
    // Each token is 28 pixels, so three take 84 and a fourth would take 112; starts 0, 12, 24, 36
    // leave one token on the last line.
    const std::vector<qsizetype> lines = WrapTokenLines(text, 100, Fixed());
    QCOMPARE(lines, (std::vector<qsizetype>{0, 12, 24, 36}));
  }

  void strayCharactersBreakAnywhere() {
    // 7 pixels each: 4 fit in 30 pixels; the token after them moves down whole.
    const QString text = QStringLiteral("((((((<A7>");
    // Four '(' use 28 of 30 pixels; the second line's two '(' (14) plus the token (28) would be
    // 42, so the token starts a third line at 6.
    QCOMPARE(WrapTokenLines(text, 30, Fixed()), (std::vector<qsizetype>{0, 4, 6}));
  }

  void aTokenWiderThanTheBoxStillGetsALine() {
    const QString text = QStringLiteral("<A7><C2>");
    // Each 28-pixel token gets a line of its own in a 5-pixel box, and empty text still yields the
    // single start 0.
    QCOMPARE(WrapTokenLines(text, 5, Fixed()), (std::vector<qsizetype>{0, 4}));
    QCOMPARE(WrapTokenLines(QString(), 5, Fixed()), (std::vector<qsizetype>{0}));
  }

  void followsTheRulesAtEveryWidth() {
    // A fixed seed makes any failure repeat on the next run.
    QRandomGenerator random(42);
    for (const CharAdvances& advances : {Fixed(), Uneven()}) {
      for (int round = 0; round < 12; ++round) {
        const QString text = Tokens(random, 30);
        // Widths run from 1 to 694.5, so tiny boxes force one unit per line and wide ones put
        // everything on one.
        for (qreal width = 1; width < 700; width += 6.5) {
          CheckLines(text, WrapTokenLines(text, width, advances), width, advances);
          // Stops at the first failure so the width and text are printed once.
          if (QTest::currentTestFailed()) {
            qWarning() << "width" << width << "text" << text;
            return;
          }
        }
      }
    }
  }

  void comparesTexts_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<qsizetype>("prefix");
    QTest::addColumn<qsizetype>("suffix");
    const auto row = [](const char* name, const QString& before, const QString& after, qsizetype prefix,
                        qsizetype suffix) { QTest::newRow(name) << before << after << prefix << suffix; };
    row("same", "abc", "abc", 3, 0);
    row("typed at the end", "abc", "abcd", 3, 0);
    row("typed at the start", "abc", "xabc", 0, 3);
    row("middle replaced", "abXYcd", "abZcd", 2, 2);
    // The shared suffix may not overlap the shared prefix: "aaa" to "aaaa" shares three at the
    // front, so none is left for the back.
    row("repeats share no more than fits", "aaa", "aaaa", 3, 0);
    row("all gone", "abc", "", 0, 0);
  }
  void comparesTexts() {
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(qsizetype, prefix);
    QFETCH(qsizetype, suffix);
    const TextChange change = CompareTexts(before, after);
    QCOMPARE(change.prefix, prefix);
    QCOMPARE(change.suffix, suffix);
  }

  // Laid out again from a change, the lines equal a layout of the whole,
  // for edits near and far, large and small, at several widths.
  void rewrapEqualsWrap() {
    QRandomGenerator random(7);
    for (const CharAdvances& advances : {Fixed(), Uneven()}) {
      for (const qreal width : {20.0, 97.0, 250.0, 509.0}) {
        QString text = Tokens(random, 40);
        std::vector<qsizetype> lines = WrapTokenLines(text, width, advances);
        for (int edit = 0; edit < 150; ++edit) {
          QString next = text;
          // `at` may equal the size, which appends.
          const qsizetype at = random.bounded(next.size() + 1);
          // The cut is clamped so it never runs past the end.
          const qsizetype cut = std::min<qsizetype>(random.bounded(9), next.size() - at);
          switch (random.bounded(4)) {
            case 0: next.insert(at, Tokens(random, 1)); break;
            case 1: next.remove(at, cut); break;
            case 2: next.replace(at, cut, Tokens(random, random.bounded(1, 3))); break;
            // Stray characters move every later token start by one to three characters, which
            // tests that the shift is handled.
            default: next.insert(at, QString(random.bounded(1, 4), u'(')); break;  // shifts all that follows
          }
          // Caps growth; the fresh text then differs almost entirely from the old one.
          if (next.size() > 4000) next = Tokens(random, 10);
          const std::vector<qsizetype> rewrapped =
              RewrapTokenLines(lines, text.size(), next, CompareTexts(text, next), width, advances);
          const std::vector<qsizetype> whole = WrapTokenLines(next, width, advances);
          QVERIFY2(rewrapped == whole,
                   qPrintable(QStringLiteral("edit %1 at width %2").arg(edit).arg(width)));
          text = next;
          // The rewrapped result is reused for the next edit, so any error would carry forward and
          // show up later.
          lines = rewrapped;
        }
      }
    }
  }

  // Laid out only as far as wanted, from a part laid out before: always the
  // first lines of the whole layout, and all of them once they reach the end.
  void lazyRewrapIsAPrefixOfWrap() {
    QRandomGenerator random(11);
    const CharAdvances advances = Uneven();
    for (const qreal width : {40.0, 180.0}) {
      QString text = Tokens(random, 60);
      // Starts with no lines, so the first rewrap builds from nothing.
      TokenLines lines;
      for (int edit = 0; edit < 200; ++edit) {
        QString next = text;
        const qsizetype at = random.bounded(next.size() + 1);
        const qsizetype cut = std::min<qsizetype>(random.bounded(30), next.size() - at);
        // A draw of zero pieces makes the replacement empty, a pure deletion.
        next.replace(at, cut, Tokens(random, random.bounded(0, 4)));
        if (next.size() > 6000) next = Tokens(random, 20);
        const Rewrap rewrap{.beforeSize = text.size(),
                            .change = CompareTexts(text, next),
                            .until = qsizetype(random.bounded(next.size() + 1))};
        lines = RewrapTokenLines(lines, next, rewrap, width, advances);
        if (random.bounded(3) == 0)
          WrapTokenLinesPast(next, width, advances, lines, random.bounded(next.size() + 1));
        const std::vector<qsizetype> whole = WrapTokenLines(next, width, advances);
        const QString where = QStringLiteral("edit %1 at width %2").arg(edit).arg(width);
        QVERIFY2(lines.starts.size() <= whole.size(), qPrintable(where));
        QVERIFY2(std::equal(lines.starts.begin(), lines.starts.end(), whole.begin()), qPrintable(where));
        // Once marked complete, the lines must match the whole layout exactly.
        QVERIFY2(!lines.complete || lines.starts == whole, qPrintable(where));
        text = next;
      }
      // Laying out past the end must finish the layout.
      WrapTokenLinesPast(text, width, advances, lines, text.size());
      QVERIFY(lines.complete);
      QCOMPARE(lines.starts, WrapTokenLines(text, width, advances));
    }
  }
};

QTEST_GUILESS_MAIN(TstTokenLines)
#include "tst_token_lines.moc"
