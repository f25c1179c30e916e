// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogue_decoder.h"
#include "dialogue_encoder.h"
#include "token_table.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace varnel;

namespace {

// "<13><DE>" as a hex editor shows it: "13 DE".
QString AsHexPairs(const QString& tokens) {
  QStringList pairs;
  for (qsizetype i = 0; i + 3 < tokens.size(); i += 4) pairs << tokens.mid(i + 1, 2);
  return pairs.join(u' ');
}

const QStringList& EnglishCorpus() {
  static const QStringList corpus = {
      "Hi!",
      "the",
      "there",
      "Chrono and Frog",
      "Hello, world.",
      "CHANCELLOR: What is it?",
      "Dad",
      "CHRONO",
      "Robot",
      "...",
      "....",
      "Marle! Lucca! Over here!",
      "Ayla strong. Ayla fight!",
      "Magus took the Epoch to the end of time.",
      "You there! Yes, you. Have you seen the Queen?",
      "I can't believe it's 1000 A.D. already...",
      "\"Wait,\" she said. \"Don't go.\"",
      "The shop's open from 9 to 5.\nCome back tomorrow.",
      "Line one\n  indented line\n\nafter an empty line",
      "Is that thing with the others in the forest?",
      "ABCDEF abcdef 0123456789",
      "What a strange place this is... I don't like it here.",
      "Mother! I'm off to the fair!\n Don't forget your lunch!",
      "It's the end of the line for you, Robo!",
      "There's something I have to tell you: the gate is closing.",
      "\n",
      "\n \n ",
      " ",
      "",
  };
  return corpus;
}

// Characters and groups the encoder converts, and a few overlaps.
const QStringList& ConvertedPieces() {
  static const QStringList pieces = [] {
    QStringList p;
    for (char16_t c = u'a'; c <= u'z'; ++c) p << QString(QChar(c));
    for (char16_t c = u'A'; c <= u'Z'; ++c) p << QString(QChar(c));
    for (char16_t c = u'0'; c <= u'9'; ++c) p << QString(QChar(c));
    p << "!"
      << "?"
      << ":"
      << "'"
      << "."
      << ","
      << "-"
      << " "
      << " "
      << " "
      << "\""
      << "\""
      << "\n"
      << "\n "
      << "..."
      << "Chrono"
      << "Marle"
      << "Lucca"
      << "Robo"
      << "Frog"
      << "Ayla"
      << "Magus"
      << "Epoch"
      << "CHANCELLOR:"
      << "in the"
      << "of th"
      << ": Th"
      << "t's"
      << "n't"
      << "thing"
      << "here"
      << "ther";
    return p;
  }();
  return pieces;
}

QString RandomConvertedText(QRandomGenerator& random) {
  QString text;
  const int pieces = random.bounded(0, 40);
  for (int i = 0; i < pieces; ++i) text += ConvertedPieces()[random.bounded(int(ConvertedPieces().size()))];
  return text;
}

}  // namespace

class TestDialogueDecoder : public QObject {
  Q_OBJECT

 private slots:
  void everyRuleDecodesToItsOwnText() {
    // No byte stands for two texts: the round trip rests on this.
    for (const TokenRule& rule : TokenTable()) {
      QString text = rule.find;
      text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
      QCOMPARE(DialogueTextOf(rule.byte), std::optional<QString>(text));
    }
    for (char16_t c : u"0123456789ABCDEF") {
      if (c == 0) break;
      QCOMPARE(DialogueTextOf(*FinalWalkByte(QChar(c))), std::optional<QString>(QString(QChar(c))));
    }
    QCOMPARE(DialogueTextOf(kOpeningQuoteByte), std::optional<QString>(QStringLiteral("\"")));
    QCOMPARE(DialogueTextOf(kClosingQuoteByte), std::optional<QString>(QStringLiteral("\"")));
  }

  void bytesNoRuleProducesHaveNoText() {
    for (int byte : {0x00, 0x01, 0x04, 0x07, 0x12, 0xE0, 0xE4, 0xEA, 0xF0, 0xFF}) {
      QVERIFY2(!DialogueTextOf(std::uint8_t(byte)), qPrintable(QString::number(byte, 16)));
    }
  }

  void decodes_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::newRow("tokens") << "<A7><C2><DE>"
                            << "Hi!";
    QTest::newRow("names and groups") << "<13><EF><4B><EF><17>"
                                      << "Chrono and Frog";
    QTest::newRow("line breaks as LF") << "<D1><06><D2><05><D3>"
                                       << "x\n y\nz";
    QTest::newRow("both quotes give one") << "<E1><A7><C2><E2><E2><E1>"
                                          << "\"Hi\"\"\"";
    QTest::newRow("hex pairs") << "A7 C2 DE"
                               << "Hi!";
    QTest::newRow("hex pairs run together") << "A7C2DE"
                                            << "Hi!";
    QTest::newRow("hex pairs over lines, lower case") << "a7 c2\r\n  de\n"
                                                      << "Hi!";
    QTest::newRow("tokens spaced and wrapped") << "<A7> <C2>\n<DE>"
                                               << "Hi!";
    QTest::newRow("lower-case tokens") << "<a7><c2>"
                                       << "Hi";
    QTest::newRow("characters the encoder keeps") << "(<D5>)\t<BA>"
                                                  << "(1)\ta";
    QTest::newRow("a kept accented letter")
        << QString::fromUtf8("<A7>\xC3\xA9") << QString::fromUtf8("H\xC3\xA9");
    QTest::newRow("nothing") << ""
                             << "";
    QTest::newRow("white space only") << " \n "
                                      << "";
  }
  void decodes() {
    QFETCH(QString, input);
    QFETCH(QString, text);
    const DecodeResult result = DecodeDialogue(input);
    QVERIFY(result.ok());
    QCOMPARE(result.text, text);
    QVERIFY(result.unknown.isEmpty());
  }

  void unknownBytesStayAsTheirTokens() {
    const DecodeResult result = DecodeDialogue(QStringLiteral("<A7> <00><C2>\n<E0>"));
    QVERIFY(result.ok());
    QCOMPARE(result.text, QStringLiteral("H<00>i<E0>"));
    QCOMPARE(result.unknown.size(), 2);
    QCOMPARE(result.unknown[0].position, 5);
    QCOMPARE(result.unknown[0].byte, 0x00);
    QCOMPARE(result.unknown[1].position, 14);
    QCOMPARE(result.unknown[1].byte, 0xE0);
    // The encoder passes a typed token through: the same bytes come back.
    QCOMPARE(EncodeDialogue(result.text).tokens, QStringLiteral("<A7><00><C2><E0>"));

    const DecodeResult hex = DecodeDialogue(QStringLiteral("A7 00"));
    QCOMPARE(hex.text, QStringLiteral("H<00>"));
    QCOMPARE(hex.unknown.size(), 1);
    QCOMPARE(hex.unknown[0].position, 3);
  }

  void problems_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QList<qsizetype>>("positions");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("not hex inside a token")
        << "<A7><1G>" << QList<qsizetype>{4} << QStringList{"'<1G>' is not a token like <A7>"};
    QTest::newRow("cut-off token") << "<A7><C" << QList<qsizetype>{4}
                                   << QStringList{"'<C' is not a token like <A7>"};
    QTest::newRow("typed '<' in the encoded text")
        << "<BA><5" << QList<qsizetype>{4} << QStringList{"'<5' is not a token like <A7>"};
    QTest::newRow("a lone '<'") << "<A7> < <C2>" << QList<qsizetype>{5}
                                << QStringList{"'<' is not a token like <A7>"};
    QTest::newRow("hex pairs among tokens")
        << "<A7> C2 DE" << QList<qsizetype>{5, 8}
        << QStringList{"'C2' stands outside the tokens, where the encoder never leaves it",
                       "'DE' stands outside the tokens, where the encoder never leaves it"};
    QTest::newRow("English among tokens")
        << "<A7>i!" << QList<qsizetype>{4}
        << QStringList{"'i!' stands outside the tokens, where the encoder never leaves it"};
    QTest::newRow("English") << "Hi there" << QList<qsizetype>{0, 3}
                             << QStringList{"'H' is neither a hex digit nor part of a token like <A7>",
                                            "'t' is neither a hex digit nor part of a token like <A7>"};
    QTest::newRow("odd hex digits") << "A7 C2D" << QList<qsizetype>{3}
                                    << QStringList{"'C2D' is not a whole number of hex pairs"};
    QTest::newRow("0x prefix") << "0xA7" << QList<qsizetype>{1}
                               << QStringList{"'x' is neither a hex digit nor part of a token like <A7>"};
    QTest::newRow("invisible character in hex")
        << QString::fromUtf8(
               "A7\xC2\xA0"
               "C2")
        << QList<qsizetype>{2} << QStringList{"U+00A0 is neither a hex digit nor part of a token like <A7>"};
    // A high surrogate with no low one after it is one character, even as the
    // last of a group or of the input.
    const QString lone(QChar(0xD83D));
    const QString problem = ShownInMessage(lone) + " is neither a hex digit nor part of a token like <A7>";
    QTest::newRow("lone high surrogate ends the input")
        << "A7 C2" + lone << QList<qsizetype>{5} << QStringList{problem};
    QTest::newRow("lone high surrogate ends a group")
        << "A7" + lone + " C2" << QList<qsizetype>{2} << QStringList{problem};
    QTest::newRow("surrogate pair kept whole")
        << QString::fromUtf8("A7\xF0\x9D\x90\x80") << QList<qsizetype>{2}
        << QStringList{
               QString::fromUtf8("'\xF0\x9D\x90\x80' is neither a hex digit nor part of a token like <A7>")};
  }
  void problems() {
    QFETCH(QString, input);
    QFETCH(QList<qsizetype>, positions);
    QFETCH(QStringList, messages);
    const DecodeResult result = DecodeDialogue(input);
    QVERIFY(!result.ok());
    QList<qsizetype> gotPositions;
    QStringList gotMessages;
    for (const DecodeProblem& p : result.problems) {
      gotPositions << p.position;
      gotMessages << p.message(input);
    }
    QCOMPARE(gotMessages, messages);
    QCOMPARE(gotPositions, positions);
  }

  // A problem or an unknown byte in every character: all counted, the
  // first thousand kept in order.
  void longRunsAreCountedNotKept() {
    const qsizetype n = 3 * kMostKeptProblems;
    DecodeResult result = DecodeDialogue(QString(n, u'<'));
    QCOMPARE(result.problemCount, n);
    QCOMPARE(result.problems.size(), kMostKeptProblems);
    QCOMPARE(result.problems.last().position, kMostKeptProblems - 1);
    QVERIFY(!result.ok());

    result = DecodeDialogue(QStringLiteral("00").repeated(n));
    QVERIFY(result.ok());
    QCOMPARE(result.unknownCount, n);
    QCOMPARE(result.unknown.size(), kMostKeptProblems);
    QCOMPARE(result.unknown.last().position, 2 * (kMostKeptProblems - 1));
    QCOMPARE(result.text, QStringLiteral("<00>").repeated(n));
  }

  void englishCorpusComesBack() {
    for (const QString& text : EnglishCorpus()) {
      const QString tokens = EncodeDialogue(DialogueLineBreaks(text)).tokens;
      QCOMPARE(DecodeDialogue(tokens).text, text);
      QCOMPARE(DecodeDialogue(AsHexPairs(tokens)).text, text);
    }
  }

  void randomConvertedTextsComeBack() {
    QRandomGenerator random(20260314);
    for (int round = 0; round < 3000; ++round) {
      const QString text = RandomConvertedText(random);
      const EncodeResult encoded = EncodeDialogue(DialogueLineBreaks(text));
      QVERIFY2(encoded.tokens.size() == 4 * encoded.byteCount, qPrintable(text));  // fully converted
      const DecodeResult fromTokens = DecodeDialogue(encoded.tokens);
      QVERIFY2(fromTokens.ok() && fromTokens.unknown.isEmpty(), qPrintable(encoded.tokens));
      QCOMPARE(fromTokens.text, text);
      QCOMPARE(DecodeDialogue(AsHexPairs(encoded.tokens)).text, text);
    }
  }

  void textsWithCharactersTheEncoderKeepsComeBackToo() {
    // Beyond the promise: what the encoder leaves in place, the decoder keeps.
    for (const char* text : {"Hi (a) 5", "50% off; today only", "tab\there", "caf\xC3\xA9 au lait"}) {
      const QString input = QString::fromUtf8(text);
      QCOMPARE(DecodeDialogue(EncodeDialogue(input).tokens).text, input);
    }
  }

  void shownInMessages_data() {
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "("
                           << "'('";
    QTest::newRow("a space inside") << "a b"
                                    << "'a b'";
    QTest::newRow("tab alone") << "\t"
                               << "U+0009";
    QTest::newRow("no-break space alone") << QString::fromUtf8("\xC2\xA0") << "U+00A0";
    QTest::newRow("tab among others") << "a\tb"
                                      << "'aU+0009b'";
    QTest::newRow("a letter beyond 16 bits")
        << QString::fromUtf8("\xF0\x9D\x90\x80") << QString::fromUtf8("'\xF0\x9D\x90\x80'");
  }
  void shownInMessages() {
    QFETCH(QString, piece);
    QFETCH(QString, shown);
    QCOMPARE(ShownInMessage(piece), shown);
  }
};

QTEST_GUILESS_MAIN(TestDialogueDecoder)
#include "tst_dialogue_decoder.moc"
