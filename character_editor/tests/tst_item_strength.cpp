// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "item_strength.h"
#include "item_strength_dialog.h"
#include "scripted_dialogs.h"
#include "synthetic_image.h"

#include <QFile>
#include <QtTest>

using namespace varnel;
using namespace varnel::testing;

namespace {

// Strength byte of item 1, the Wood Sword: 0xC0462 + 1*5.
constexpr qint64 kWoodSword = 0xC0467;

// A seam that removes the image while the input box is open, as another
// program might, and records what it was asked.
class RemovingDialogs final : public Dialogs {
 public:
  // Installs itself as the dialogs seam and keeps the previous one. The destructor restores it, so
  // this seam is active only for the object's scope.
  explicit RemovingDialogs(QString path) : path_(std::move(path)) { previous_ = InstallDialogs(this); }
  ~RemovingDialogs() override { InstallDialogs(previous_); }
  void Message(const QString&, const QString&) override {}
  // Deletes the image file while the box is open and then answers 9, so the write that follows
  // finds no file.
  std::optional<QString> Input(const QString&, const QString&, const QString&) override {
    QFile::remove(path_);
    return QStringLiteral("9");
  }
  QString OpenFile(const QString&, const QString&) override { return {}; }
  // -1 picks no button.
  int Question(const QString&, const QString&, const QStringList&, int) override { return -1; }
  // Counts each failure and answers Quit, so a failing write is never retried here.
  FailureChoice Failure(const QString&, const QString&) override {
    ++failures;
    return FailureChoice::Quit;
  }
  void Quit(int) override {}
  int failures = 0;

 private:
  QString path_;
  Dialogs* previous_ = nullptr;
};

// A seam whose input box is answered while another program changes the
// strength byte, and whose question gets a scripted button.
class ChangingDialogs final : public Dialogs {
 public:
  // Holds a reference, so the image must outlive this object.
  ChangingDialogs(SyntheticImage& image, QString button) : image_(image), button_(std::move(button)) {
    previous_ = InstallDialogs(this);
  }
  ~ChangingDialogs() override { InstallDialogs(previous_); }
  void Message(const QString&, const QString&) override {}
  // Changes the strength byte to 42 before answering 9, creating a conflict between the file and
  // the typed value.
  std::optional<QString> Input(const QString&, const QString&, const QString&) override {
    image_.poke(kWoodSword, QByteArray("\x2A", 1));  // 42, meanwhile
    return QStringLiteral("9");
  }
  QString OpenFile(const QString&, const QString&) override { return {}; }
  int Question(const QString&, const QString& text, const QStringList& buttons, int) override {
    asked << text;
    // indexOf gives -1 when the scripted label is not among the buttons offered.
    return int(buttons.indexOf(button_));
  }
  FailureChoice Failure(const QString&, const QString&) override { return FailureChoice::Quit; }
  void Quit(int) override {}
  QStringList asked;

 private:
  SyntheticImage& image_;
  QString button_;
  Dialogs* previous_ = nullptr;
};

}  // namespace

class TstItemStrength : public QObject {
  Q_OBJECT
 private slots:
  void offsets_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<qint64>("offset");
    // Ids 0 to 90 use 5 bytes each from 0xC0462, so id 41 is 0xC0462 + 205 = 0xC052F. From id 91
    // they use 3 bytes each from 0xC0681: id 124 is 0xC0681 + 33*3 = 0xC06E4 and id 147 is 0xC0681
    // + 56*3 = 0xC0729.
    QTest::newRow("0, blank") << 0 << qint64(0xC0462);
    QTest::newRow("1, Wood Sword") << 1 << qint64(0xC0467);
    QTest::newRow("41, Graedus") << 41 << qint64(0xC052F);
    QTest::newRow("42, empty text") << 42 << qint64(0xC0534);
    QTest::newRow("90, last of 5-byte rule") << 90 << qint64(0xC0624);
    QTest::newRow("91, Hide Tunic") << 91 << qint64(0xC0681);
    QTest::newRow("124, Hide Cap") << 124 << qint64(0xC06E4);
    QTest::newRow("147, Mermaid Cap") << 147 << qint64(0xC0729);
  }
  void offsets() {
    QFETCH(int, id);
    QFETCH(qint64, offset);
    QCOMPARE(qint64(ItemStrengthOffset(id)), offset);
  }

  void answers_data() {
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<int>("written");  // -1: nothing written
    // Answers are read as a number, rounded half to even and capped at 255. Leading blanks are
    // skipped and leading digits before letters count. 0, negatives, empty text, letters alone and
    // Cancel write nothing, while 0.4 rounds and writes 0. Digit strings far beyond any integer
    // range still cap at 255.
    QTest::newRow("300 becomes 255") << std::optional<QString>("300") << 255;
    QTest::newRow("0") << std::optional<QString>("0") << -1;
    QTest::newRow("-5") << std::optional<QString>("-5") << -1;
    QTest::newRow("empty") << std::optional<QString>("") << -1;
    QTest::newRow("Cancel") << std::optional<QString>() << -1;
    QTest::newRow("0.4 rounds to 0") << std::optional<QString>("0.4") << 0;
    QTest::newRow("2.5 to even 2") << std::optional<QString>("2.5") << 2;
    QTest::newRow("3.5 to even 4") << std::optional<QString>("3.5") << 4;
    QTest::newRow("12abc") << std::optional<QString>("12abc") << 12;
    QTest::newRow("abc") << std::optional<QString>("abc") << -1;
    QTest::newRow("255.5 is 255") << std::optional<QString>("255.5") << 255;
    QTest::newRow("leading blanks") << std::optional<QString>("  7") << 7;
    QTest::newRow("309 digits is 255") << std::optional<QString>(QString(309, u'9')) << 255;
    QTest::newRow("a thousand digits is 255") << std::optional<QString>(QString(1000, u'4')) << 255;
    QTest::newRow("-309 digits") << std::optional<QString>(QStringLiteral("-") + QString(309, u'9')) << -1;
  }
  void answers() {
    QFETCH(std::optional<QString>, answer);
    QFETCH(int, written);
    SyntheticImage image;
    // The byte is set to 0x99 and rebased, so the box's default is known and changes are measured
    // from it.
    image.poke(kWoodSword, QByteArray("\x99", 1));
    image.rebase();
    ScriptedDialogs dialogs;
    dialogs.inputAnswers = {answer};
    // false keeps the address pop-up off, so the input box is the only dialog.
    EditItemStrength(1, QStringLiteral(" Wood Sword "), false, image.opened());

    QCOMPARE(dialogs.count(QStringLiteral("input")), 1);
    const ScriptedDialogs::Shown& box = dialogs.shown.first();
    QCOMPARE(box.title, QStringLiteral("New Item Strength"));
    QCOMPARE(box.text, QStringLiteral("Give the  WOOD SWORD  what strength (1-255)?"));
    // The default shown is the current byte in decimal, 0x99 = 153.
    QCOMPARE(box.extra, QStringLiteral("153"));  // the current byte, 0x99
    if (written < 0) {
      QVERIFY(image.changedOffsets().isEmpty());
    } else {
      QCOMPARE(image.changedOffsets(), QList<qint64>{kWoodSword});
      QCOMPARE(int(image.byteAt(kWoodSword)), written);
    }
  }

  void acceptingTheDefaultChangesNothing() {
    SyntheticImage image;
    ScriptedDialogs dialogs;
    // Answering with the current byte must leave the file identical.
    dialogs.inputAnswers = {QString::number(image.byteAt(0xC0681))};
    EditItemStrength(91, QStringLiteral(" Hide Tunic "), false, image.opened());
    QCOMPARE(dialogs.count(QStringLiteral("input")), 1);
    QCOMPARE(image.contents(), image.original());
  }

  void addressComesFirstAndIsTheFilesOwn_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("address");
    QTest::newRow("copier header") << kSyntheticImageSize << "C0467";
    QTest::newRow("headerless") << kHeaderlessImageSize << "C0267";
  }
  void addressComesFirstAndIsTheFilesOwn() {
    QFETCH(qint64, size);
    QFETCH(QString, address);
    SyntheticImage image(size);
    ScriptedDialogs dialogs;
    dialogs.inputAnswers = {QStringLiteral("17")};
    // true shows the address message before the box. Headerless, 0xC0467 becomes 0xC0467 - 0x200 =
    // 0xC0267.
    EditItemStrength(1, QStringLiteral(" Wood Sword "), true, image.opened());
    QCOMPARE(dialogs.shown.size(), 2);
    QCOMPARE(dialogs.shown[0].kind, QStringLiteral("message"));
    QCOMPARE(dialogs.shown[0].title, QStringLiteral("Varnel"));
    QCOMPARE(dialogs.shown[0].text, address);
    QCOMPARE(dialogs.shown[1].kind, QStringLiteral("input"));
    // The address text is parsed back as hex to find the byte that must change.
    const qint64 at = address.toLongLong(nullptr, 16);
    QCOMPARE(image.changedOffsets(), QList<qint64>{at});
    QCOMPARE(image.byteAt(at), std::uint8_t(17));
  }

  void emptyEntryStillEditsItsByte() {
    SyntheticImage image;
    ScriptedDialogs dialogs;
    dialogs.inputAnswers = {QStringLiteral("5")};
    // Id 42 has empty text, so the prompt's name part is empty, yet its byte 0xC0534 = 0xC0462 +
    // 42*5 is still written.
    EditItemStrength(42, QString(), false, image.opened());
    QCOMPARE(dialogs.shown.first().text, QStringLiteral("Give the  what strength (1-255)?"));
    QCOMPARE(image.changedOffsets(), QList<qint64>{0xC0534});
  }

  void noSelectionDoesNothing() {
    SyntheticImage image;
    ScriptedDialogs dialogs;
    dialogs.inputAnswers = {QStringLiteral("5")};
    // -1 means no row is selected: no dialog is shown and nothing is written.
    EditItemStrength(-1, QString(), true, image.opened());
    QVERIFY(dialogs.shown.isEmpty());
    QCOMPARE(image.contents(), image.original());
  }

  void failureOffersRetry() {
    SyntheticImage image;
    image.setWritable(false);
    ScriptedDialogs dialogs;
    dialogs.inputAnswers = {QStringLiteral("33")};
    dialogs.failureAnswers = {FailureChoice::Retry};
    // The image is made writable when the failure box appears, so the Retry succeeds.
    dialogs.onFailure = [&] { image.setWritable(true); };
    EditItemStrength(147, QStringLiteral(" Mermaid Cap "), false, image.opened());
    QCOMPARE(dialogs.count(QStringLiteral("failure")), 1);
    // Retry reuses the answer already given, so the box is asked only once.
    QCOMPARE(dialogs.count(QStringLiteral("input")), 1);
    QCOMPARE(image.changedOffsets(), QList<qint64>{0xC0729});
    QCOMPARE(image.byteAt(0xC0729), std::uint8_t(33));
  }

  void aChangeWhileTheBoxIsOpenIsAskedAbout_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("stored");
    QTest::newRow("Overwrite") << "Overwrite" << 9;
    QTest::newRow("Keep File's Value") << "Keep File's Value" << 42;
  }
  void aChangeWhileTheBoxIsOpenIsAskedAbout() {
    QFETCH(QString, button);
    QFETCH(int, stored);
    SyntheticImage image;
    // The byte becomes 42 while the box is open. The question must name the item, the file's value
    // and the typed value.
    ChangingDialogs dialogs(image, button);
    EditItemStrength(1, QStringLiteral(" Wood Sword "), false, image.opened());
    QCOMPARE(dialogs.asked.size(), 1);
    QVERIFY2(
        dialogs.asked[0].contains(QStringLiteral("Wood Sword, Strength: the file now holds 42; you typed 9")),
        qPrintable(dialogs.asked[0]));
    // Overwrite stores the typed 9; Keep File's Value leaves the 42 written meanwhile.
    QCOMPARE(image.byteAt(kWoodSword), std::uint8_t(stored));
    // In both rows the byte differs from the image as it was before the box opened.
    QCOMPARE(image.changedOffsets(), QList<qint64>{kWoodSword});
  }

  void imageIsNotHeldOpenWhileAsking() {
    SyntheticImage image;
    // This seam deletes the image from inside Input, after the editor has read the byte.
    RemovingDialogs dialogs(image.path());
    EditItemStrength(1, QStringLiteral(" Wood Sword "), false, image.opened());
    // The write opens the file afresh, so the vanished image is reported
    // instead of a write into a file nobody can see.
    QCOMPARE(dialogs.failures, 1);
  }
};

// A QCoreApplication is enough because every dialog goes through the scripted seam.
QTEST_GUILESS_MAIN(TstItemStrength)
#include "tst_item_strength.moc"
