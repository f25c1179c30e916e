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
