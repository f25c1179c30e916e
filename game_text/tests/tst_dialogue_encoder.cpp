// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogue_encoder.h"
#include "token_table.h"

#include <QtTest>

using namespace varnel;

class TstDialogueEncoder : public QObject {
  Q_OBJECT
 private slots:
  void encodes_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("tokens");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("statistics");
    auto row = [](const char* name, const QString& in, const QString& out, qint64 bytes,
                  const QString& stats) { QTest::newRow(name) << in << out << bytes << stats; };
    // Worked examples.
    row("Hi!", "Hi!", "<A7><C2><DE>", 3, "char=3  bytes=3  {100%}");
    row("the", "the", "<21>", 1, "char=3  bytes=1  {33%}");
    row("there: ther before here and the", "there", "<56><BE>", 2, "char=5  bytes=2  {40%}");
    row("names", "Chrono and Frog", "<13><EF><4B><EF><17>", 5, "char=15  bytes=5  {33%}");
    row("Hello, world.", "Hello, world.", "<A7><84><82><E9><EF><D0><38><C5><BD><E8>", 10,
        "char=13  bytes=10  {76%}");
    row("speaker tag", "CHANCELLOR: What is it?", "<63><EF><86><EF><36><EF><2E><DF>", 8,
        "char=23  bytes=8  {34%}");
    // Edge cases.
    row("empty: no statistics", "", "", 0, "");
    row("capitals spell out", "CHRONO", "<A2><A7><B1><AE><AD><AE>", 6, "char=6  bytes=6  {100%}");
    row("name is case-sensitive", "Chrono", "<13>", 1, "char=6  bytes=1  {16%}");
    row("no word boundaries", "Robot", "<16><CD>", 2, "char=5  bytes=2  {40%}");
    row("Ayla", "Ayla", "<18>", 1, "char=4  bytes=1  {25%}");
    row("lone A in the walk", "A", "<A0>", 1, "char=1  bytes=1  {100%}");
    row("Dad", "Dad", "<A3><BA><BD>", 3, "char=3  bytes=3  {100%}");
    row("ellipsis", "...", "<F1>", 1, "char=3  bytes=1  {33%}");
    row("four dots", "....", "<F1><E8>", 2, "char=4  bytes=2  {50%}");
    row("line break eats a space", "x\r\n y", "<D1><06><D2>", 3, "char=5  bytes=3  {60%}");
    row("line break", "x\r\ny", "<D1><05><D2>", 3, "char=4  bytes=3  {75%}");
    row("quotes alternate", "\"He said \"Hi\"\"", "<E1><A7><81><BA><C2><BD><EF><E2><A7><C2><E1><E2>", 12,
        "char=14  bytes=12  {85%}");
    row("odd quote ends closing", "\"a", "<E1><BA>", 2, "char=2  bytes=2  {100%}");
    row("next encoding opens again", "\"", "<E1>", 1, "char=1  bytes=1  {100%}");
    row("parenthesis survives", "(1)", "(<D5>)", 1, "char=3  bytes=1  {33%}");
    row("unconvertible in between", "Hi (a) 5", "<A7><C2><EF>(<BA>)<EF><D9>", 6, "char=8  bytes=6  {75%}");
    row("tab, accent, semicolon", QString::fromUtf8("\t\xC3\xA9;"), QString::fromUtf8("\t\xC3\xA9;"), 0,
        "char=3  bytes=0  {0%}");
    row("typed < hides three", "a<5", "<BA><5", 2, "char=3  bytes=2  {66%}");
    // The walk lands inside the token of "x" and converts its digits one by one.
    row("typed < cuts a token apart", "<((x", "<((<<A3><D5>>", 4, "char=4  bytes=4  {100%}");
    row("29 of 100 rounds down to 28", QString(29, u'x') + QString(71, u'('),
        QStringLiteral("<D1>").repeated(29) + QString(71, u'('), 29, "char=100  bytes=29  {28%}");
    // Beyond 16-bit counts and positions: the last character is still reached.
    row("33,001 characters", QString(33000, u'(') + u'5', QString(33000, u'(') + "<D9>", 1,
        "char=33001  bytes=1  {0%}");
    row("40,000 bytes", QString(40000, u'x'), QStringLiteral("<D1>").repeated(40000), 40000,
        "char=40000  bytes=40000  {100%}");
  }
  void encodes() {
    QFETCH(QString, input);
    QFETCH(QString, tokens);
    QFETCH(qint64, bytes);
    QFETCH(QString, statistics);
    const EncodeResult result = EncodeDialogue(input);
    QCOMPARE(result.tokens, tokens);
    QCOMPARE(result.byteCount, bytes);
    QCOMPARE(result.charCount, qint64(input.size()));
    QCOMPARE(FormatStatistics(result.charCount, result.byteCount), statistics);
  }

  void statistics_data() {
    QTest::addColumn<qint64>("chars");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("0.29 x 100 is below 29") << qint64(100) << qint64(29) << "char=100  bytes=29  {28%}";
    QTest::newRow("one of three") << qint64(3) << qint64(1) << "char=3  bytes=1  {33%}";
    QTest::newRow("nothing encoded") << qint64(7) << qint64(0) << "char=7  bytes=0  {0%}";
    QTest::newRow("wide counts") << qint64(5000000000) << qint64(2500000000)
                                 << "char=5000000000  bytes=2500000000  {50%}";
    QTest::newRow("no characters, no text") << qint64(0) << qint64(0) << "";
  }
  void statistics() {
    QFETCH(qint64, chars);
    QFETCH(qint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(FormatStatistics(chars, bytes), text);
  }

  void lineBreaks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("crlf");
    QTest::newRow("LF, as the input box gives it") << "Hi\nthere"
                                                   << "Hi\r\nthere";
    QTest::newRow("CR LF stays") << "x\r\ny\r\n"
                                 << "x\r\ny\r\n";
    QTest::newRow("both in one text") << "\na\r\n\nb\n"
                                      << "\r\na\r\n\r\nb\r\n";
    QTest::newRow("a lone CR is no line break") << "a\rb\r"
                                                << "a\rb\r";
    QTest::newRow("CR, then LF a line later") << "a\r\r\n"
                                              << "a\r\r\n";
    QTest::newRow("no line break") << "Chrono"
                                   << "Chrono";
    QTest::newRow("nothing") << ""
                             << "";
  }
  void lineBreaks() {
    QFETCH(QString, text);
    QFETCH(QString, crlf);
    QCOMPARE(DialogueLineBreaks(text), crlf);
    QCOMPARE(DialogueLineBreaks(crlf), crlf);
  }

  void tableRules_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("find");
    QTest::addColumn<int>("byte");
    // Column tops and bottoms of the letter groups, and each block's edges.
    QTest::newRow("1") << 1 << "Chrono" << 0x13;
    QTest::newRow("8") << 8 << "Epoch" << 0x20;
    QTest::newRow("9") << 9 << "CHANCELLOR:" << 0x63;
    QTest::newRow("10") << 10 << "in the" << 0x9F;
    QTest::newRow("34") << 34 << ": Th" << 0x57;
    QTest::newRow("50") << 50 << "ing" << 0x29;
    QTest::newRow("51") << 51 << "hat" << 0x2D;
    QTest::newRow("73") << 73 << ": T" << 0x7E;
    QTest::newRow("91") << 91 << "or" << 0x38;
    QTest::newRow("92") << 92 << "es" << 0x3F;
    QTest::newRow("132") << 132 << "te" << 0x5C;
    QTest::newRow("133") << 133 << "\r\n " << 0x06;
    QTest::newRow("134") << 134 << "\r\n" << 0x05;
    QTest::newRow("135") << 135 << "G" << 0xA6;
    QTest::newRow("136") << 136 << "H" << 0xA7;
    QTest::newRow("154") << 154 << "Z" << 0xB9;
    QTest::newRow("155") << 155 << "a" << 0xBA;
    QTest::newRow("180") << 180 << "z" << 0xD3;
    QTest::newRow("181") << 181 << "!" << 0xDE;
    QTest::newRow("185") << 185 << "..." << 0xF1;
    QTest::newRow("186") << 186 << "." << 0xE8;
    QTest::newRow("189") << 189 << " " << 0xEF;
  }
  void tableRules() {
    QFETCH(int, step);
    QFETCH(QString, find);
    QFETCH(int, byte);
    QCOMPARE(TokenTable().size(), std::size_t(189));
    const TokenRule& rule = TokenTable()[std::size_t(step - 1)];
    QCOMPARE(rule.find, find);
    QCOMPARE(int(rule.byte), byte);
  }

  void tableHasNoRepeatsAndLeavesAtoFToTheWalk() {
    QSet<QString> seen;
    for (const TokenRule& rule : TokenTable()) {
      QVERIFY2(!seen.contains(rule.find), qPrintable(rule.find));
      seen.insert(rule.find);
    }
    for (char16_t c = u'A'; c <= u'F'; ++c) QVERIFY(!seen.contains(QString(QChar(c))));
  }

  // The encoder relies on this: no rule can match any character of a token
  // placed by an earlier rule.
  void placedTokensAreNeverMatchedAgain() {
    QSet<QChar> placed;
    for (const TokenRule& rule : TokenTable()) {
      for (QChar c : rule.find) QVERIFY2(!placed.contains(c), qPrintable(rule.find));
      for (QChar c : TokenText(rule.byte)) placed.insert(c);
    }
  }

  void finalWalkRules() {
    for (int d = 0; d <= 9; ++d)
      QCOMPARE(FinalWalkByte(QChar(u'0' + d)), std::optional<std::uint8_t>(0xD4 + d));
    for (int d = 0; d < 6; ++d)
      QCOMPARE(FinalWalkByte(QChar(u'A' + d)), std::optional<std::uint8_t>(0xA0 + d));
    QCOMPARE(FinalWalkByte(QChar(u'G')), std::nullopt);
    QCOMPARE(FinalWalkByte(QChar(u'a')), std::nullopt);
    QCOMPARE(TokenText(0x0A), QStringLiteral("<0A>"));
    QCOMPARE(TokenText(0xFF), QStringLiteral("<FF>"));
  }

  // Hex digits of either case; a token only with the upper-case ones the
  // encoder writes.
  void tokenDigits() {
    QCOMPARE(HexDigitValue(u'0'), 0);
    QCOMPARE(HexDigitValue(u'9'), 9);
    QCOMPARE(HexDigitValue(u'A'), 10);
    QCOMPARE(HexDigitValue(u'f'), 15);
    for (const char16_t c : {u'G', u'g', u'/', u':', u'@', u'`', u' ', u'\uFF21'})
      QCOMPARE(HexDigitValue(c), -1);
    QCOMPARE(TokenByteAt(u"x<A7>", 1), std::optional<std::uint8_t>(0xA7));
    QCOMPARE(TokenByteAt(u"<0f>", 0), std::nullopt);
    QCOMPARE(TokenByteAt(u"<a7>", 0), std::nullopt);
    QCOMPARE(TokenByteAt(u"<G0>", 0), std::nullopt);
    QCOMPARE(TokenByteAt(u"<A7", 0), std::nullopt);
    QCOMPARE(TokenByteAt(u"<A7>", 1), std::nullopt);
    QCOMPARE(TokenByteAt(u"<A7>", -1), std::nullopt);
  }
};

QTEST_GUILESS_MAIN(TstDialogueEncoder)
#include "tst_dialogue_encoder.moc"
