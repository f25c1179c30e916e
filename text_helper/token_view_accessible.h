// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The token view as a screen reader sees it: read-only text with its caret
// and selection, read and moved through QAccessibleTextInterface.

#include <QAccessibleWidget>

namespace varnel {

class TokenView;

class TokenViewAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit TokenViewAccessible(TokenView* view);

  // Registers the interface for every TokenView; once is enough.
  static void Install();

  void* interface_cast(QAccessible::InterfaceType type) override;
  QString text(QAccessible::Text t) const override;
  QAccessible::State state() const override;

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
  int selectionCount() const override;
  void addSelection(int startOffset, int endOffset) override;
  void removeSelection(int selectionIndex) override;
  void setSelection(int selectionIndex, int startOffset, int endOffset) override;
  int cursorPosition() const override;
  void setCursorPosition(int position) override;
  QString text(int startOffset, int endOffset) const override;
  int characterCount() const override;
  QRect characterRect(int offset) const override;
  int offsetAtPoint(const QPoint& point) const override;
  void scrollToSubstring(int startIndex, int endIndex) override;
  QString attributes(int offset, int* startOffset, int* endOffset) const override;

 private:
  TokenView* view() const;
};

}  // namespace varnel
