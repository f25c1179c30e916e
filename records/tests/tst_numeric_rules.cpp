// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "numeric_rules.h"

#include <QtTest>

using namespace varnel;

// Registering FieldColour as a metatype lets it be a QTest data column and be read back by QFETCH.
Q_DECLARE_METATYPE(varnel::FieldColour)

class TstNumericRules : public QObject {
  Q_OBJECT
 private slots:
  // FieldValue reads only the leading decimal digits, so "12ab3" gives 12, and text with no
  // leading digit, empty included, gives 0.
  void value_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qulonglong>("value");
    QTest::newRow("empty") << "" << 0ull;
    QTest::newRow("leading zeros") << "007" << 7ull;
    QTest::newRow("leading digits only") << "12ab3" << 12ull;
    QTest::newRow("no digits") << "abc" << 0ull;
    // Forty nines would overflow 64 bits; the value saturates at 1'000'000'000'000 instead of
    // wrapping.
    QTest::newRow("huge saturates") << QString(40, QLatin1Char('9')) << 1'000'000'000'000ull;
  }
  void value() {
    QFETCH(QString, text);
    QFETCH(qulonglong, value);
    QCOMPARE(FieldValue(text), std::uint64_t(value));
  }

  // A value above the limit is Red, so 256 over 255 is Red. With hpBand, 20000 through 65534 is
  // Pink, while 19999 and 65535 stay White. Without the band, 20000 stays White.
  void colour_data() {
    QTest::addColumn<qulonglong>("value");
    QTest::addColumn<uint>("limit");
    QTest::addColumn<bool>("hpBand");
    QTest::addColumn<FieldColour>("colour");
    QTest::newRow("byte 255") << 255ull << 255u << false << FieldColour::White;
    QTest::newRow("byte 256") << 256ull << 255u << false << FieldColour::Red;
    QTest::newRow("hp 19999") << 19999ull << 65535u << true << FieldColour::White;
    QTest::newRow("hp 20000") << 20000ull << 65535u << true << FieldColour::Pink;
    QTest::newRow("hp 65534") << 65534ull << 65535u << true << FieldColour::Pink;
    QTest::newRow("hp 65535") << 65535ull << 65535u << true << FieldColour::White;
    QTest::newRow("hp 65536") << 65536ull << 65535u << true << FieldColour::Red;
    QTest::newRow("word 20000 no band") << 20000ull << 65535u << false << FieldColour::White;
  }
  void colour() {
    QFETCH(qulonglong, value);
    QFETCH(uint, limit);
    QFETCH(bool, hpBand);
    QFETCH(FieldColour, colour);
    QCOMPARE(ColourFor(value, limit, hpBand), colour);
  }

  // Text over the limit becomes the limit's digits, "300" to "255". Text at or under the limit
  // keeps its own form, leading zeros and emptiness included.
  void clamp_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<uint>("limit");
    QTest::addColumn<QString>("clamped");
    QTest::newRow("300 to 255") << "300" << 255u << "255";
    QTest::newRow("70000 to 65535") << "70000" << 65535u << "65535";
    QTest::newRow("empty stays") << "" << 255u << "";
    QTest::newRow("007 stays") << "007" << 255u << "007";
    QTest::newRow("at limit stays") << "255" << 255u << "255";
  }
  void clamp() {
    QFETCH(QString, text);
    QFETCH(uint, limit);
    QFETCH(QString, clamped);
    QCOMPARE(ClampFieldText(text, limit), clamped);
  }
};

// The tests run under a QCoreApplication, with no GUI application.
QTEST_GUILESS_MAIN(TstNumericRules)
#include "tst_numeric_rules.moc"
