// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-line field of decimal digits with a limit, coloured by its value.

#include "record_table.h"

#include <QColor>
#include <QLineEdit>

#include <cstdint>
#include <functional>

class QInputMethodEvent;
class QMenu;
class QMimeData;

namespace varnel {

// Whatever arrives (typing, paste, drop, middle-click, input method, setText)
// the field holds only digits, at most `maxLength` of them. Text that arrives
// from the user loses its non-digits before it is cut to the room left, so
// "-70000" gives 70000, not 7000. Enter does nothing in the field.
class NumericField : public QLineEdit {
  Q_OBJECT
 public:
  // Takes its length, limit and colour rule from `fieldSpec`.
  explicit NumericField(const FieldSpec& fieldSpec, QWidget* parent = nullptr);

  std::uint32_t limit() const { return limit_; }
  std::uint64_t value() const { return FieldValue(text()); }
  FieldColour colour() const { return colour_; }
  // At commit: a value above the limit becomes the limit; anything else stays.
  void clamp();

  // The background shown for a colour: white, red (255,0,0), pink (255,200,200).
  static QColor BackgroundFor(FieldColour colour);

  // The way in of pasted and middle-clicked text: its digits replace the
  // selection at the cursor, as many as the length leaves room for, and the
  // cursor lands after them. Text without a digit changes nothing; a
  // read-only or disabled field takes nothing.
  void insertDigits(const QString& text);

  // Adds the window's own entries to the field's context menu.
  void setMenuExtension(std::function<void(QMenu& menu)> extend) { extendMenu_ = std::move(extend); }

 public slots:
  // Inserts the digits of the clipboard text at the cursor, up to the length.
  void pasteDigits();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void recolour();
  bool takesDrop(const QMimeData* data) const;

  std::uint32_t limit_;
  bool hpBand_;
  FieldColour colour_ = FieldColour::White;
  bool painted_ = false;
  std::function<void(QMenu& menu)> extendMenu_;
};

}  // namespace varnel
