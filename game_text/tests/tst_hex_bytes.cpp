// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Encoded dialogue as hex pairs, and the refusal that names the first
// character giving no byte.
#include "dialogue_encoder.h"
#include "hex_bytes.h"
#include "token_table.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace varnel;

class TstHexBytes : public QObject {
  Q_OBJECT
 private slots:
  void convertsToPairs_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("hex");
    const auto row = [](const char* name, const QString& input, const QString& hex) {
      QTest::newRow(name) << input << hex;
    };
    row("Hi!", "Hi!", "A7 C2 DE");
    row("the", "the", "21");
    row("there", "there", "56 BE");
    row("names", "Chrono and Frog", "13 EF 4B EF 17");
    row("Hello, world.", "Hello, world.", "A7 84 82 E9 EF D0 38 C5 BD E8");
    row("speaker tag", "CHANCELLOR: What is it?", "63 EF 86 EF 36 EF 2E DF");
    row("line break eats a space", "x\r\n y", "D1 06 D2");
    row("quotes alternate", "\"Hi\"", "E1 A7 C2 E2");
    row("nothing", "", "");
  }
  void convertsToPairs() {
    QFETCH(QString, input);
    QFETCH(QString, hex);
    const HexBytes bytes = EncodeHexBytes(input);
    QCOMPARE(bytes.hex, hex);
    QVERIFY(!bytes.unconverted);
  }

  void refusesAndSaysWhere_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("character");
    QTest::addColumn<qsizetype>("index");
    QTest::addColumn<qsizetype>("line");
    QTest::addColumn<qsizetype>("column");
    const auto row = [](const char* name, const QString& input, const QString& character, qsizetype index,
                        qsizetype line, qsizetype column) {
      QTest::newRow(name) << input << character << index << line << column;
    };
    row("parenthesis first", "(1)", "(", 0, 1, 1);
    row("the first of several", "Hi (a) 5", "(", 3, 1, 4);
    row("second line", "x\r\ny;", ";", 4, 2, 2);
    row("after a break with a space", "ab\r\n c\r\n\r\n#", "#", 10, 4, 1);
    row("a typed < that starts no token", "a<5", "<", 1, 1, 2);
    row("a token typed in full is still text", "Hi <05>", "<", 3, 1, 4);
    row("a typed < after an earlier one", "(<05>", "(", 0, 1, 1);
    row("a < cutting a token apart", "Hi <the", "<", 3, 1, 4);
    row("a stray >", "Hi>", ">", 2, 1, 3);
    row("tab", "ok\tgo", "\t", 2, 1, 3);
    row("accent", QString::fromUtf8("caf\xC3\xA9"), QString::fromUtf8("\xC3\xA9"), 3, 1, 4);
    // A character beyond 16 bits is one character, two UTF-16 units.
    row("surrogate pair", QString::fromUtf8("a\xF0\x9F\x98\x80"), QString::fromUtf8("\xF0\x9F\x98\x80"), 1, 1,
        2);
    row("a lone LF ends a line", "x\ny\r(", "\n", 1, 1, 2);
  }
  void refusesAndSaysWhere() {
    QFETCH(QString, input);
    QFETCH(QString, character);
    QFETCH(qsizetype, index);
    QFETCH(qsizetype, line);
    QFETCH(qsizetype, column);
    const HexBytes bytes = EncodeHexBytes(input);
    QVERIFY(bytes.hex.isEmpty());
    QVERIFY(bytes.unconverted);
    QCOMPARE(bytes.unconverted->character, character);
    QCOMPARE(bytes.unconverted->index, index);
    QCOMPARE(bytes.unconverted->line, line);
    QCOMPARE(bytes.unconverted->column, column);
  }

  void linesCountEveryKindOfBreak() {
    // CR LF, a lone LF and a lone CR each end a line.
    const HexBytes bytes = EncodeHexBytes(QStringLiteral("a\r\nb\nc\rd  ;"));
    QVERIFY(bytes.unconverted);
    QCOMPARE(bytes.unconverted->character, QStringLiteral("\n"));  // the lone LF, first
    const HexBytes later = EncodeHexBytes(QStringLiteral("a\r\nbb(c"));
    QCOMPARE(later.unconverted->line, qsizetype(2));
    QCOMPARE(later.unconverted->column, qsizetype(3));
  }

  void describesTheCharacter_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    const auto row = [](const char* name, const QString& input, const QString& text) {
      QTest::newRow(name) << input << text;
    };
    row("printable", "x\r\nyz(", "the character \"(\" (U+0028) at line 2, column 3 is left unconverted");
    row("tab by its code", "\t", "the character U+0009 at line 1, column 1 is left unconverted");
    row("beyond 16 bits", QString::fromUtf8("\xF0\x9F\x98\x80"),
        QString::fromUtf8("the character \"\xF0\x9F\x98\x80\" (U+1F600) at line 1, "
                          "column 1 is left unconverted"));
  }
  void describesTheCharacter() {
    QFETCH(QString, input);
    QFETCH(QString, text);
    const HexBytes bytes = EncodeHexBytes(input);
    QVERIFY(bytes.unconverted);
    QCOMPARE(DescribeUnconverted(*bytes.unconverted), text);
  }

  // Over random texts: either every byte of the token string as a pair, or
  // the first input character that gives no byte: a typed "<", or the one
  // behind the first piece of the token string that is not a token.
  void agreesWithTheTokenString() {
    static const QStringList pieces = {"Chrono", "the", " ",   "\r\n", "\r\n ", "\"",   "5",
                                       "A",      "Dad", "...", "(",    "<",     "<A7>", ">",
                                       "\t",     "e",   "x",   "You",  "!",     "'s"};
    QRandomGenerator random(15);
    for (int round = 0; round < 500; ++round) {
      QString text;
      const int count = random.bounded(1, 25);
      for (int i = 0; i < count; ++i) text += pieces[random.bounded(int(pieces.size()))];
      const QString tokens = EncodeDialogue(text).tokens;
      qsizetype at = 0;
      QStringList pairs;
      while (at < tokens.size() && TokenByteAt(tokens, at)) {
        pairs << QStringLiteral("%1").arg(*TokenByteAt(tokens, at), 2, 16, QLatin1Char('0')).toUpper();
        at += 4;
      }
      const HexBytes bytes = EncodeHexBytes(text);
      const qsizetype bracket = text.indexOf(u'<');
      if (at == tokens.size() && bracket < 0) {
        QCOMPARE(bytes.hex, pairs.join(u' '));
        QVERIFY(!bytes.unconverted);
        continue;
      }
      QVERIFY2(bytes.unconverted, qPrintable(text));
      QVERIFY(bytes.hex.isEmpty());
      const UnconvertedCharacter& found = *bytes.unconverted;
      QCOMPARE(text.mid(found.index, found.character.size()), found.character);
      qsizetype first = at < tokens.size() ? TokenSources(text)[std::size_t(at)] : bracket;
      if (bracket >= 0) first = std::min(first, bracket);
      QCOMPARE(found.index, first);
    }
  }

  void sourcesFollowTheTokens() {
    const QString text = QStringLiteral("the x(");
    const std::vector<qsizetype> sources = TokenSources(text);
    const std::vector<qsizetype> expected = {0, 0, 0, 0, 3, 3, 3, 3, 4, 4, 4, 4, 5};
    QCOMPARE(sources, expected);
    QCOMPARE(qsizetype(sources.size()), EncodeDialogue(text).tokens.size());
  }
};

QTEST_GUILESS_MAIN(TstHexBytes)
#include "tst_hex_bytes.moc"
