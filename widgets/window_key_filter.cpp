// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_key_filter.h"

#include "choice_picture.h"
#include "numeric_field.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

namespace varnel {

namespace {

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

const char* const kChooseKeysProperty = "varnelChooseKeys";

bool IsChooseKey(const QKeyEvent& event) {
  const int key = event.key();
  return (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
         !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

// Filtering at the application sees a key before any control of the window,
// including controls created after this filter.
WindowKeyFilter::WindowKeyFilter(QWidget* window) : QObject(window), window_(window) {
  QCoreApplication::instance()->installEventFilter(this);
}

WindowKeyFilter::~WindowKeyFilter() {
  if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

WindowKeyFilter::KeyKind WindowKeyFilter::Classify(const QKeyEvent& event) {
  switch (event.key()) {
    case Qt::Key_Backspace: return KeyKind::Passed;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: return KeyKind::Discarded;
    default: break;
  }
  // Shortcuts (Ctrl+C, Ctrl+V, Alt+letter) type nothing.
  if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
    return KeyKind::NoCharacter;
  const QString text = event.text();
  // Tab, Delete and the like carry control codes or nothing at all.
  if (text.isEmpty() || !text.at(0).isPrint()) return KeyKind::NoCharacter;
  for (const QChar c : text)
    if (!IsDigit(c)) return KeyKind::Discarded;
  return KeyKind::Passed;
}

void WindowKeyFilter::LetChooseKeysThrough(QWidget* control) {
  control->setProperty(kChooseKeysProperty, true);
}

bool WindowKeyFilter::TakesChooseKeys(const QObject* control) {
  // Every picture chooses with them; a gallery has hundreds, unmarked.
  if (qobject_cast<const ChoicePicture*>(control)) return true;
  return control->property(kChooseKeysProperty).toBool();
}

bool WindowKeyFilter::inWindow(QObject* watched, bool& inPopup) const {
  inPopup = false;
  if (!window_ || !watched->isWidgetType()) return false;
  for (auto* w = static_cast<QWidget*>(watched); w; w = w->parentWidget()) {
    if (w == window_) return true;
    if (w->isWindow()) {
      // A drop-down list belongs to its control; any other window is not ours.
      if (w->windowType() != Qt::Popup) return false;
      inPopup = true;
    }
  }
  return false;
}

bool WindowKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::KeyPress && type != QEvent::InputMethod) return false;
  bool inPopup = false;
  if (!inWindow(watched, inPopup)) return false;

  // A numeric field keeps the digits of whatever reaches it ("1,234" gives
  // 1234), so text of several characters goes on to it; other controls
  // take none of it.
  auto* field = qobject_cast<NumericField*>(watched);
  if (type == QEvent::InputMethod) {
    const QString committed = static_cast<QInputMethodEvent*>(event)->commitString();
    if (committed.isEmpty()) return false;
    emit characterTyped();
    if (field) return false;
    for (const QChar c : committed)
      if (!IsDigit(c)) return true;
    return false;
  }

  const auto* key = static_cast<QKeyEvent*>(event);
  if (inPopup) {
    switch (key->key()) {
      case Qt::Key_Escape:
        // The list closes itself; the picker it drops from goes with it.
        emit characterTyped();
        return false;
      case Qt::Key_Return:
      case Qt::Key_Enter: return false;  // the list's own choose
      default: break;
    }
  }
  const KeyKind kind = Classify(*key);
  if (kind != KeyKind::NoCharacter) emit characterTyped();
  if (IsChooseKey(*key) && TakesChooseKeys(watched)) return false;
  if (field && key->text().size() > 1) return false;  // the field keeps the digits itself
  return kind == KeyKind::Discarded;
}

}  // namespace varnel
