// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Names in messages: one line whatever the name holds, and read back one way.
#include "quoted_name.h"

#include <QtTest>

using namespace varnel;

class TestQuotedName : public QObject {
  Q_OBJECT

 private slots:
  // Each row gives a name, what QuotedName makes of it and what ShownName makes of it. The rows
  // show that ShownName leaves a non-empty name bare when nothing in it needs escaping, and
  // otherwise gives the same quoted form as QuotedName.
  void names_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("quoted");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "/tmp/game.smc"
                           << "\"/tmp/game.smc\""
                           << "/tmp/game.smc";
    QTest::newRow("spaces, percent signs and accents stay")
        << QString::fromUtf8("my edits %1 \xC3\xA9.csv") << QString::fromUtf8("\"my edits %1 \xC3\xA9.csv\"")
        << QString::fromUtf8("my edits %1 \xC3\xA9.csv");
    // The line feed becomes the two characters backslash and n, so a name cannot start a second
    // output line that passes for one of the tool's own messages.
    QTest::newRow("a line end cannot forge a line") << "a.csv\nvarnel-tool import: nothing wrong"
                                                    << "\"a.csv\\nvarnel-tool import: nothing wrong\""
                                                    << "\"a.csv\\nvarnel-tool import: nothing wrong\"";
    // Control characters without a short escape come out as \x plus two uppercase hex digits. Here
    // that covers ESC (0x1B), which would otherwise start a terminal colour sequence, and DEL
    // (0x7F).
    QTest::newRow("carriage return, tab, escape, DEL")
        << QStringLiteral("a\rb\tc\x1B[31md\x7F") << "\"a\\rb\\tc\\x1B[31md\\x7F\""
        << "\"a\\rb\\tc\\x1B[31md\\x7F\"";
    QTest::newRow("C1 control, NUL") << QString(QChar(0x85)) + QChar(0) << "\"\\x85\\x00\""
                                     << "\"\\x85\\x00\"";
    QTest::newRow("line separator and a direction override")
        << QStringLiteral("a") + QChar(0x2028) + QChar(0x202E) + QStringLiteral("csv.exe")
        << "\"a\\u2028\\u202Ecsv.exe\""
        << "\"a\\u2028\\u202Ecsv.exe\"";
    // Quote and backslash are escaped too, so a backslash-n in the output can only stand for a
    // line feed and never for a literal backslash followed by n.
    QTest::newRow("quote and backslash read back one way") << "say \"hi\"\\n"
                                                           << "\"say \\\"hi\\\"\\\\n\""
                                                           << "\"say \\\"hi\\\"\\\\n\"";
    QTest::newRow("empty") << ""
                           << "\"\""
                           << "\"\"";
  }
  void names() {
    QFETCH(QString, name);
    QFETCH(QString, quoted);
    QFETCH(QString, shown);
    QCOMPARE(QuotedName(name), quoted);
    QCOMPARE(ShownName(name), shown);
    // This guards the table itself: no expected quoted form may hold a raw line feed or carriage
    // return.
    QVERIFY(!quoted.contains(u'\n') && !quoted.contains(u'\r'));
  }

  // A typed word in single quotes: only the single quote is escaped beside
  // what any line escapes.
  void words_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("quoted");
    QTest::newRow("plain") << "enemies"
                           << "'enemies'";
    QTest::newRow("its own quote, a double one, a line end") << "it's \"x\"\n"
                                                             << "'it\\'s \"x\"\\n'";
    QTest::newRow("empty") << ""
                           << "''";
  }
  void words() {
    QFETCH(QString, word);
    QFETCH(QString, quoted);
    QCOMPARE(QuotedWord(word), quoted);
  }

  // EscapedText escapes the quote character it is given plus the usual line escapes. It adds no
  // surrounding quotes and leaves the other quote kind as it is.
  void anotherQuote() { QCOMPARE(EscapedText(u"it's \"x\"\n", u'\''), QStringLiteral("it\\'s \"x\"\\n")); }
};

QTEST_GUILESS_MAIN(TestQuotedName)
#include "tst_quoted_name.moc"
