// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Helpers for tests of windows: finding controls by name, and answering a
// modal window from inside its event loop without hanging on a failure.

#include "record_table.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>

namespace varnel::testing {

// The child of `root` named `name`; ends the test program, naming the
// control, when there is none.
template <typename T = QWidget>
T* Find(const QObject* root, const QString& name) {
  T* child = root->findChild<T*>(name);
  if (!child) qFatal("no control %s", qPrintable(name));
  return child;
}

// A field description for a lone numeric field: a byte up to 255, else a
// word; with `hpWarning`, the enemy HP field's pink band.
inline FieldSpec TestFieldSpec(std::uint32_t limit, bool hpWarning = false) {
  return {.id = "test",
          .caption = "TEST=",
          .width = limit > kByteLimit ? FieldWidth::Word : FieldWidth::Byte,
          .limit = limit,
          .colour = hpWarning ? ColourRule::HpWarning : ColourRule::Limit};
}

// The keyboard alone: `key` pressed wherever the focus is now.
inline void PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* target = QApplication::focusWidget();
  if (!target) target = QApplication::activeWindow();
  QTest::keyClick(target, Qt::Key(key), modifiers);
}

// Presses Tab (Shift+Tab with `backwards`) until the control named `name`
// has the focus; false when it has not come within `limit` presses.
inline bool TabTo(const QString& name, bool backwards = false, int limit = 80) {
  for (int i = 0; i < limit; ++i) {
    const QWidget* focus = QApplication::focusWidget();
    if (focus && focus->objectName() == name) return true;
    PressKey(Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
  }
  const QWidget* focus = QApplication::focusWidget();
  return focus && focus->objectName() == name;
}

// Runs `step` on the modal window that is active once the event loop runs.
// A failed QVERIFY/QCOMPARE inside `step` only leaves `step`; the modal
// windows are then closed, so the test ends at once with that failure
// instead of waiting for its time limit.
inline void OnNextModal(std::function<void(QWidget* modal)> step) {
  QTimer::singleShot(0, [step = std::move(step)] {
    step(QApplication::activeModalWidget());
    if (!QTest::currentTestFailed()) return;
    while (QWidget* modal = QApplication::activeModalWidget()) {
      if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      } else {
        modal->close();
      }
      if (QApplication::activeModalWidget() == modal) break;  // would not close
    }
  });
}

}  // namespace varnel::testing
