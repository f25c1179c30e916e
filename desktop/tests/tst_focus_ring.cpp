// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The focus ring as the application's style draws it: round each kind of
// control the windows put in the Tab order, on a list's or a text box's
// frame rather than over its contents, round a self-painted control only
// when it asks for it, and under a palette set before the style came.
#include "focus_ring.h"

#include <QtTest>
#include <QtWidgets>

using namespace varnel;

namespace {

using Maker = QWidget* (*)(QWidget* parent);

// A scroll area that paints its viewport itself, as the text helper's
// token view does.
class PaintedArea : public QAbstractScrollArea {
 public:
  explicit PaintedArea(QWidget* parent) : QAbstractScrollArea(parent) { setFocusPolicy(Qt::StrongFocus); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(40, 90, 160));
  }
};

// A control that paints itself: with `asks`, it asks its style for the
// focus frame last, as the suite's pictures do.
class Surface : public QWidget {
 public:
  Surface(bool asks, QWidget* parent) : QWidget(parent), asks_(asks) {
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(40, 30);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(120, 120, 120));
    if (asks_) DrawFocusFrame(painter, *this);
  }

 private:
  bool asks_;
};

// Where the ring lies on `control`: a scroll area's on the inside of its
// frame, next to the viewport; anything else's round its edge.
QRect RingArea(const QWidget* control) {
  if (const auto* area = qobject_cast<const QAbstractScrollArea*>(control)) {
    const int inset = area->frameWidth() - 2;
    return area->rect().adjusted(inset, inset, -inset, -inset);
  }
  return control->rect();
}

// Whether `image` shows the ring, black outside and white inside, at the
// middle of each side of `area`.
bool ShowsRing(const QImage& image, const QRect& area) {
  const QPoint middle = area.center();
  const struct {
    QPoint edge;
    QPoint inward;
  } sides[] = {{{area.left(), middle.y()}, {1, 0}},
               {{area.right(), middle.y()}, {-1, 0}},
               {{middle.x(), area.top()}, {0, 1}},
               {{middle.x(), area.bottom()}, {0, -1}}};
  for (const auto& side : sides) {
    if (image.pixelColor(side.edge) != QColor(Qt::black)) return false;
    if (image.pixelColor(side.edge + side.inward) != QColor(Qt::white)) return false;
  }
  return true;
}

// Pixels that differ between `a` and `b` off the ring's two lines round `area`.
int ChangesBesideRing(const QImage& a, const QImage& b, const QRect& area) {
  const QRegion ring = QRegion(area).subtracted(area.adjusted(2, 2, -2, -2));
  int changed = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y) && !ring.contains(QPoint(x, y))) ++changed;
    }
  }
  return changed;
}

// A window with `control` and a line edit to take the focus from it.
struct Window {
  explicit Window(Maker make) {
    auto* layout = new QVBoxLayout(&window);
    control = make(&window);
    elsewhere = new QLineEdit(&window);
    layout->addWidget(control);
    layout->addWidget(elsewhere);
    window.show();
  }
  // The control as it looks with the focus and without.
  QImage focused() {
    control->setFocus(Qt::TabFocusReason);
    return control->grab().toImage();
  }
  QImage unfocused() {
    elsewhere->setFocus(Qt::TabFocusReason);
    return control->grab().toImage();
  }

  QWidget window;
  QWidget* control = nullptr;
  QLineEdit* elsewhere = nullptr;
};

}  // namespace

Q_DECLARE_METATYPE(Maker)

class TstFocusRing : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    ShowKeyboardFocus();
  }
  void cleanup() { QApplication::setPalette(QApplication::style()->standardPalette()); }

  // NOLINTNEXTLINE(readability-identifier-naming): Qt Test finds the table by this name
  void everyKindOfControl_data() {
    QTest::addColumn<Maker>("make");
    // Whether the base style shows nothing of the focus itself, so the
    // ring is all that changes (a text box shows its caret too).
    QTest::addColumn<bool>("onlyTheRing");
    QTest::newRow("push button") << Maker([](QWidget* p) -> QWidget* {
      return new QPushButton(QStringLiteral("OPEN"), p);
    }) << true;
    QTest::newRow("check box") << Maker([](QWidget* p) -> QWidget* {
      return new QCheckBox(QStringLiteral("Pop-up Addresses"), p);
    }) << true;
    QTest::newRow("radio button") << Maker([](QWidget* p) -> QWidget* {
      return new QRadioButton(QStringLiteral("Either"), p);
    }) << true;
    QTest::newRow("scroll bar") << Maker([](QWidget* p) -> QWidget* {
      auto* bar = new QScrollBar(Qt::Horizontal, p);
      bar->setFocusPolicy(Qt::StrongFocus);
      return bar;
    }) << true;
    QTest::newRow("slider") << Maker([](QWidget* p) -> QWidget* { return new QSlider(Qt::Horizontal, p); })
                            << true;
    QTest::newRow("tool button") << Maker([](QWidget* p) -> QWidget* {
      auto* button = new QToolButton(p);
      button->setText(QStringLiteral("Go"));
      button->setFocusPolicy(Qt::StrongFocus);
      return button;
    }) << true;
    QTest::newRow("line edit") << Maker([](QWidget* p) -> QWidget* { return new QLineEdit(p); }) << false;
    QTest::newRow("spin box") << Maker([](QWidget* p) -> QWidget* { return new QSpinBox(p); }) << false;
    QTest::newRow("editable combo box") << Maker([](QWidget* p) -> QWidget* {
      auto* combo = new QComboBox(p);
      combo->setEditable(true);
      combo->addItems({QStringLiteral("Tonic"), QStringLiteral("Ether")});
      return combo;
    }) << false;
    QTest::newRow("list") << Maker([](QWidget* p) -> QWidget* {
      auto* list = new QListWidget(p);
      list->addItems({QStringLiteral("game.smc"), QStringLiteral("other.sfc")});
      return list;
    }) << false;
    QTest::newRow("text edit") << Maker([](QWidget* p) -> QWidget* {
      return new QTextEdit(QStringLiteral("Crono"), p);
    }) << false;
    QTest::newRow("scroll area painting its viewport")
        << Maker([](QWidget* p) -> QWidget* { return new PaintedArea(p); }) << true;
  }
  // The ring is there with the focus and gone without it; where the base
  // style shows nothing of the focus, it is the only change, so no second
  // ring lies inside (round a caption) and a viewport stays as it was.
  void everyKindOfControl() {
    QFETCH(Maker, make);
    QFETCH(bool, onlyTheRing);
    Window w(make);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    const QRect ring = RingArea(w.control);
    const QImage focused = w.focused();
    const QImage unfocused = w.unfocused();
    QVERIFY(ShowsRing(focused, ring));
    QVERIFY(!ShowsRing(unfocused, ring));
    if (onlyTheRing) QCOMPARE(ChangesBesideRing(focused, unfocused, ring), 0);
  }

  // NOLINTNEXTLINE(readability-identifier-naming): Qt Test finds the table by this name
  void aControlThatPaintsItself_data() {
    QTest::addColumn<Maker>("make");
    QTest::addColumn<bool>("asks");
    QTest::newRow("asks for the focus frame")
        << Maker([](QWidget* p) -> QWidget* { return new Surface(true, p); }) << true;
    QTest::newRow("asks for none") << Maker([](QWidget* p) -> QWidget* { return new Surface(false, p); })
                                   << false;
  }
  // Only the style draws the ring: nothing watches the application's paint
  // events to draw over a control behind its back, so one that never asks
  // shows none.
  void aControlThatPaintsItself() {
    QFETCH(Maker, make);
    QFETCH(bool, asks);
    Window w(make);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QCOMPARE(ShowsRing(w.focused(), w.control->rect()), asks);
    QVERIFY(!ShowsRing(w.unfocused(), w.control->rect()));
  }

  // A palette set before the ring style comes stays (a dark theme, or a
  // test's), also when the ring style comes again over a style set later;
  // after that the call changes nothing.
  void aPaletteSetBeforeStays() {
    QApplication::setStyle(QStringLiteral("Fusion"));
    QPalette dark = QApplication::style()->standardPalette();
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(25, 25, 25));
    QApplication::setPalette(dark);
    ShowKeyboardFocus();
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(40, 40, 40));
    QCOMPARE(QApplication::palette().color(QPalette::Base), QColor(25, 25, 25));

    QStyle* ringStyle = QApplication::style();
    ShowKeyboardFocus();
    QCOMPARE(QApplication::style(), ringStyle);
    Window w([](QWidget* p) -> QWidget* { return new QPushButton(QStringLiteral("OK"), p); });
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QVERIFY(ShowsRing(w.focused(), w.control->rect()));
  }
};

QTEST_MAIN(TstFocusRing)
#include "tst_focus_ring.moc"
