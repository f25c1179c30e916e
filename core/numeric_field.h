// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A one-line field of decimal digits with a limit, coloured by its value.

#include "record_table.h"

#include <QColor>
#include <QLineEdit>

#include <cstdint>

namespace varnel {

// Whatever arrives (typing, paste, drop, setText) the field holds only
// digits, at most `maxLength` of them. Enter does nothing in the field.
class NumericField : public QLineEdit {
  Q_OBJECT
 public:
  // Takes its length, limit and colour rule from `spec`.
  explicit NumericField(const FieldSpec& spec, QWidget* parent = nullptr);

  std::uint32_t limit() const { return limit_; }
  std::uint64_t value() const { return FieldValue(text()); }
  FieldColour colour() const { return colour_; }
  // At commit: a value above the limit becomes the limit; anything else stays.
  void clamp();

  // The background shown for a colour: white, red (255,0,0), pink (255,200,200).
  static QColor BackgroundFor(FieldColour colour);

 public slots:
  // Inserts the digits of the clipboard text at the cursor, up to the length.
  void pasteDigits();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void recolour();

  std::uint32_t limit_;
  bool hpBand_;
  FieldColour colour_ = FieldColour::White;
  bool painted_ = false;
};

}  // namespace varnel
