// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// EncodeDialogue against a plain pass-by-pass encoder, and the invariants
// that must hold for any text, over texts built from troublesome pieces.
#include "dialogue_encoder.h"
#include "token_table.h"

#include <QRandomGenerator>
#include <QtTest>

using namespace varnel;

namespace {

// The definition, step by step: 189 whole-string passes, each building the
// next string left to right, then the walk over the growing string.
EncodeResult SlowEncode(const QString& input) {
  QString s = input;
  for (const TokenRule& rule : TokenTable()) {
    QString next;
    for (qsizetype p = 0; p < s.size();) {
      if (QStringView(s).mid(p).startsWith(rule.find)) {
        next += TokenText(rule.byte);
        p += rule.find.size();
      } else {
        next += s[p++];
      }
    }
    s = next;
  }
  bool closing = false;
  for (qsizetype p = 0; p < s.size();) {
    const QChar c = s[p];
    if (c == u'<') {
      p += 4;
    } else if (const auto byte = FinalWalkByte(c)) {
      s.replace(p, 1, TokenText(*byte));
      p += 4;
    } else if (c == u'"') {
      s.replace(p, 1, TokenText(closing ? kClosingQuoteByte : kOpeningQuoteByte));
      closing = !closing;
      p += 4;
    } else {
      ++p;
    }
  }
  return {s, input.size(), s.count(u'<')};
}

const QStringList& Pieces() {
  static const QStringList pieces = {
      "0",
      "1",
      "5",
      "9",
      "A",
      "B",
      "C",
      "D",
      "E",
      "F",
      "\"",
      "\"",
      "<",
      "<",
      "\r\n",
      "\r\n ",
      "\r\n  ",
      "Chrono",
      "Marle",
      "Lucca",
      "Robo",
      "Frog",
      "Ayla",
      "Magus",
      "Epoch",
      "CHANCELLOR:",
      "CHRONO",
      "Robot",
      "the",
      "there",
      "in the",
      "of the",
      "What",
      "You",
      "thing",
      "ight",
      "here",
      "n't",
      "t's",
      ": Th",
      ": T",
      "Hello",
      "world",
      "Dad",
      " ",
      " ",
      " ",
      ".",
      "...",
      ",",
      "!",
      "?",
      ":",
      "'",
      "-",
      "(",
      ")",
      ";",
      "\t",
      QString::fromUtf8("\xC3\xA9"),
      QString::fromUtf8("\xE4\xB8\xAD"),
      "#",
      "[",
      "~",
      "q",
      "x",
      "z",
      "G",
      "Z",
  };
  return pieces;
}

QString RandomText(QRandomGenerator& random, int pieceCount) {
  static const QString runChars = QStringLiteral(". e\"<5xA(");
  QString text;
  for (int i = 0; i < pieceCount; ++i) {
    if (random.bounded(12) == 0) {  // a long run of one character
      text += QString(random.bounded(5, 60), runChars[random.bounded(int(runChars.size()))]);
    } else {
      text += Pieces()[random.bounded(int(Pieces().size()))];
    }
  }
  return text;
}

// Every character some rule (or the walk) could touch or produce.
bool Convertible(QChar c) {
  static const QSet<QChar> touched = [] {
    QSet<QChar> set = {u'<', u'>', u'"'};
    for (const TokenRule& rule : TokenTable()) {
      for (QChar f : rule.find) set.insert(f);
    }
    for (char16_t d = u'0'; d <= u'9'; ++d) set.insert(QChar(d));
    for (char16_t d = u'A'; d <= u'F'; ++d) set.insert(QChar(d));
    return set;
  }();
  return touched.contains(c);
}

QString Unconvertible(const QString& text) {
  QString kept;
  for (QChar c : text) {
    if (!Convertible(c)) kept += c;
  }
  return kept;
}

bool WellFormedTokenAt(const QString& s, qsizetype p) {
  static const QString hex = QStringLiteral("0123456789ABCDEF");
  return p + 3 < s.size() && s[p] == u'<' && hex.contains(s[p + 1]) && hex.contains(s[p + 2]) &&
         s[p + 3] == u'>';
}

// Fixed seed; each text also appears without its typed "<".
QStringList RandomTexts() {
  QRandomGenerator random(20240517);
  QStringList texts;
  for (int i = 0; i < 400; ++i) {
    const QString text = RandomText(random, random.bounded(1, 60));
    QString without = text;
    texts << text << without.remove(u'<');
  }
  return texts;
}

}  // namespace

class TstEncoderProperties : public QObject {
  Q_OBJECT
 private slots:
  void equalsThePassByPassDefinition() {
    for (const QString& text : RandomTexts()) {
      const EncodeResult fast = EncodeDialogue(text);
      const EncodeResult slow = SlowEncode(text);
      QCOMPARE(fast.tokens, slow.tokens);
      QCOMPARE(fast.byteCount, slow.byteCount);
      QCOMPARE(fast.charCount, slow.charCount);
    }
  }

  void equalsThePassByPassDefinitionBeyond16Bits() {
    QRandomGenerator random(7);
    QString text;
    while (text.size() <= 33000) text += RandomText(random, 50);
    const EncodeResult fast = EncodeDialogue(text);
    const EncodeResult slow = SlowEncode(text);
    QCOMPARE(fast.tokens, slow.tokens);
    QCOMPARE(fast.byteCount, slow.byteCount);
    QCOMPARE(fast.charCount, qint64(text.size()));
  }

  void invariantsHoldForAnyText() {
    for (const QString& text : RandomTexts()) {
      const EncodeResult result = EncodeDialogue(text);
      QCOMPARE(result.charCount, qint64(text.size()));
      QCOMPARE(result.byteCount, qint64(result.tokens.count(u'<')));
      // Characters no rule converts come through unchanged and in order.
      QCOMPARE(Unconvertible(result.tokens), Unconvertible(text));

      const qsizetype typed = text.count(u'<');
      if (typed == 0) {
        // Only whole tokens and untouched characters.
        for (qsizetype p = 0; p < result.tokens.size();) {
          if (WellFormedTokenAt(result.tokens, p)) {
            p += 4;
          } else {
            QVERIFY2(!Convertible(result.tokens[p]), qPrintable(text));
            ++p;
          }
        }
        continue;
      }
      // Up to the first typed "<" the text encodes as if it ended there.
      const QString before = text.left(text.indexOf(u'<'));
      QVERIFY(result.tokens.startsWith(EncodeDialogue(before).tokens + u'<'));
      // Behind a typed "<" one token may be cut apart; nothing else is.
      qsizetype irregular = 0;
      for (qsizetype p = 0; p < result.tokens.size(); ++p) {
        if (result.tokens[p] == u'<' && !WellFormedTokenAt(result.tokens, p)) ++irregular;
      }
      QVERIFY2(irregular <= 2 * typed, qPrintable(text));
    }
  }
};

QTEST_GUILESS_MAIN(TstEncoderProperties)
#include "tst_encoder_properties.moc"
