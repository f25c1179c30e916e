// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "token_view_accessible.h"

#include "token_view.h"

#include <algorithm>

namespace varnel {
namespace {

QAccessibleInterface* Make(const QString& className, QObject* object) {
  if (className == QLatin1String("varnel::TokenView"))
    return new TokenViewAccessible(static_cast<TokenView*>(object));
  return nullptr;
}

}  // namespace

TokenViewAccessible::TokenViewAccessible(TokenView* view)
    : QAccessibleWidget(view, QAccessible::EditableText) {}

void TokenViewAccessible::Install() {
  static const bool installed = [] {
    QAccessible::installFactory(Make);
    return true;
  }();
  Q_UNUSED(installed);
}

TokenView* TokenViewAccessible::view() const { return static_cast<TokenView*>(widget()); }

void* TokenViewAccessible::interface_cast(QAccessible::InterfaceType type) {
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QString TokenViewAccessible::text(QAccessible::Text t) const {
  if (t == QAccessible::Value) return view()->toPlainText();
  return QAccessibleWidget::text(t);
}

QAccessible::State TokenViewAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.readOnly = true;
  state.multiLine = true;
  state.selectableText = true;
  return state;
}

void TokenViewAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  const bool any = selectionIndex == 0 && view()->hasSelection();
  *startOffset = any ? int(view()->selectionStart()) : 0;
  *endOffset = any ? int(view()->selectionEnd()) : 0;
}

int TokenViewAccessible::selectionCount() const { return view()->hasSelection() ? 1 : 0; }

void TokenViewAccessible::addSelection(int startOffset, int endOffset) {
  setSelection(0, startOffset, endOffset);
}

void TokenViewAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex != 0) return;
  const qsizetype caret = view()->cursorPosition();
  view()->setSelection({caret, caret});
}

void TokenViewAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex == 0) view()->setSelection({startOffset, endOffset});
}

int TokenViewAccessible::cursorPosition() const { return int(view()->cursorPosition()); }

void TokenViewAccessible::setCursorPosition(int position) { view()->setSelection({position, position}); }

QString TokenViewAccessible::text(int startOffset, int endOffset) const {
  const QString all = view()->toPlainText();
  const qsizetype from = std::clamp<qsizetype>(startOffset, 0, all.size());
  const qsizetype to = std::clamp<qsizetype>(endOffset, from, all.size());
  return all.mid(from, to - from);
}

int TokenViewAccessible::characterCount() const { return int(view()->toPlainText().size()); }

QRect TokenViewAccessible::characterRect(int offset) const { return view()->characterRect(offset); }

int TokenViewAccessible::offsetAtPoint(const QPoint& point) const {
  return int(view()->positionAtGlobal(point));
}

void TokenViewAccessible::scrollToSubstring(int startIndex, int) { view()->scrollToPosition(startIndex); }

QString TokenViewAccessible::attributes(int, int* startOffset, int* endOffset) const {
  // One run without attributes: the tokens are plain text.
  *startOffset = 0;
  *endOffset = characterCount();
  return {};
}

}  // namespace varnel
