// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "item_catalogue.h"

#include <QRegularExpression>
#include <QtTest>

using namespace varnel;

namespace {

// The form an entry takes, by the shape of its text.
QString FormOf(const QString& entry) {
  // Three digits, " = ", a name that starts and ends on a non-space (so at least two characters),
  // then exactly one trailing space.
  static const QRegularExpression named(QStringLiteral("^\\d{3} = \\S.*\\S $"));
  // The same, with no trailing space after the name.
  static const QRegularExpression namedNoSpace(QStringLiteral("^\\d{3} = \\S.*\\S$"));
  if (named.match(entry).hasMatch()) return QStringLiteral("name and space");
  if (namedNoSpace.match(entry).hasMatch()) return QStringLiteral("name");
  // mid(3) is the text after the three-digit id. The bare forms differ only in the spaces around
  // and after the equals sign.
  if (entry.mid(3) == QLatin1String(" = ")) return QStringLiteral("id = ");
  if (entry.mid(3) == QLatin1String(" =")) return QStringLiteral("id =");
  if (entry.mid(3) == QLatin1String(" =  ")) return QStringLiteral("id =  ");
  return QStringLiteral("other");
}

}  // namespace

class TstItemCatalogue : public QObject {
  Q_OBJECT
 private slots:
  void everyEntryStartsWithItsId() {
    // Each entry begins with its own id padded to three digits: id 7 begins "007".
    for (int id = 0; id < kItemCount; ++id)
      QCOMPARE(QString::fromLatin1(ItemCatalogue[id]).left(3),
               QStringLiteral("%1").arg(id, 3, 10, QLatin1Char('0')));
  }

  void formsAreCounted() {
    QMap<QString, QList<int>> ids;
    // The loop runs in id order, so each form's list is ascending, which the exact list compares
    // below rely on.
    for (int id = 0; id < kItemCount; ++id) ids[FormOf(QString::fromLatin1(ItemCatalogue[id]))] << id;
    // 209 + 3 + 33 + 10 + 1 = 256 entries. With "other" empty, every entry has one of the five
    // forms.
    QCOMPARE(ids.value(QStringLiteral("name and space")).size(), 209);
    QCOMPARE(ids.value(QStringLiteral("name")), (QList<int>{61, 82, 146}));
    // 11 ids here, plus 9 from 232..240 and 13 from 242..254, make the 33 checked below. 241 is
    // left out because its entry ends at the equals sign.
    QList<int> bare{0, 27, 28, 29, 30, 58, 74, 86, 123, 148, 188};
    for (int id = 232; id <= 240; ++id) bare << id;
    for (int id = 242; id <= 254; ++id) bare << id;
    QCOMPARE(ids.value(QStringLiteral("id = ")).size(), 33);
    QCOMPARE(ids.value(QStringLiteral("id = ")), bare);
    QCOMPARE(ids.value(QStringLiteral("id =")), (QList<int>{42, 43, 44, 45, 87, 88, 89, 90, 241, 255}));
    QCOMPARE(ids.value(QStringLiteral("id =  ")), QList<int>{73});
    QCOMPARE(ids.value(QStringLiteral("other")), QList<int>{});
  }

  void oddEntries_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("entry");
    // Entries are kept exactly as stored: spellings like "Valkerye", repeated names like "Fist",
    // and both spacing forms.
    QTest::newRow("first named") << 1 << "001 = Wood Sword ";
    QTest::newRow("Masamune medium, no space") << 61 << "061 = Masamune (medium)";
    QTest::newRow("Masamune strong") << 66 << "066 = Masamune (strong) ";
    QTest::newRow("Masamune none, no space") << 82 << "082 = Masamune (none)";
    QTest::newRow("Rainbow Helmet, no space") << 146 << "146 = Rainbow Helmet";
    QTest::newRow("repeated Fist") << 69 << "069 = Fist ";
    QTest::newRow("two spaces") << 73 << "073 =  ";
    QTest::newRow("nameless 000") << 0 << "000 = ";
    QTest::newRow("ends at equals") << 42 << "042 =";
    QTest::newRow("last") << 255 << "255 =";
    QTest::newRow("apostrophe") << 227 << "227 = Toma's Pop ";
    QTest::newRow("Valkerye") << 25 << "025 = Valkerye ";
    QTest::newRow("C. Trigger") << 217 << "217 = C. Trigger ";
    QTest::newRow("last of the item list") << 147 << "147 = Mermaid Cap ";
  }
  void oddEntries() {
    QFETCH(int, id);
    QFETCH(QString, entry);
    QCOMPARE(QString::fromLatin1(ItemCatalogue[id]), entry);
  }

  void itemIdOfEntry_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("id");
    // The id is read from the leading digits whatever follows: a name, a bare "= " or a bare "=".
    QTest::newRow("007") << "007 = Dark Saber " << 7;
    QTest::newRow("000") << "000 = " << 0;
    QTest::newRow("042") << "042 =" << 42;
    QTest::newRow("217") << "217 = C. Trigger " << 217;
  }
  void itemIdOfEntry() {
    QFETCH(QString, entry);
    QFETCH(int, id);
    QCOMPARE(ItemIdOfEntry(entry), id);
  }

  void itemName_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    // The name is what follows " = ", with the trailing space dropped. Entries with no name give
    // an empty string, whichever bare form they take.
    QTest::newRow("trailing space dropped") << 1 << "Wood Sword";
    QTest::newRow("no trailing space") << 61 << "Masamune (medium)";
    QTest::newRow("apostrophe") << 227 << "Toma's Pop";
    QTest::newRow("id and space") << 0 << "";
    QTest::newRow("ends at equals") << 42 << "";
    QTest::newRow("two spaces") << 73 << "";
    QTest::newRow("last") << 255 << "";
  }
  void itemName() {
    QFETCH(int, id);
    QFETCH(QString, name);
    QCOMPARE(ItemName(id), name);
  }

  void idIsPositionForEveryEntry() {
    // Every entry's own text parses back to its position in the catalogue.
    for (int id = 0; id < kItemCount; ++id)
      QCOMPARE(ItemIdOfEntry(QString::fromLatin1(ItemCatalogue[id])), id);
  }
};

// No application object is made for these tests; the other files use a core application.
QTEST_APPLESS_MAIN(TstItemCatalogue)
#include "tst_item_catalogue.moc"
