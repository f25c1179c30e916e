// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "numeric_field.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QValidator>

namespace varnel {

namespace {

QString DigitsOf(const QString& text) {
  QString digits;
  for (const QChar c : text)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
  return digits;
}

// The last line of defence: whatever reached the text (a drop, an input
// method, setText) loses its non-digits, keeping the cursor in place.
class DigitsOnly final : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override {
    const QString digits = DigitsOf(input);
    if (digits.size() != input.size()) {
      pos -= int(input.left(pos).size() - DigitsOf(input.left(pos)).size());
      input = digits;
    }
    return Acceptable;
  }
};

}  // namespace

NumericField::NumericField(const FieldSpec& spec, QWidget* parent)
    : QLineEdit(parent), limit_(spec.limit), hpBand_(spec.colour == ColourRule::HpWarning) {
  setMaxLength(spec.maxLength());
  setValidator(new DigitsOnly(this));
  connect(this, &QLineEdit::textChanged, this, &NumericField::recolour);
  recolour();
}

void NumericField::clamp() {
  const QString clamped = ClampFieldText(text(), limit_);
  if (clamped != text()) setText(clamped);
}

QColor NumericField::BackgroundFor(FieldColour colour) {
  switch (colour) {
    case FieldColour::Red: return QColor(255, 0, 0);
    case FieldColour::Pink: return QColor(255, 200, 200);
    case FieldColour::White: break;
  }
  return QColor(255, 255, 255);
}

void NumericField::pasteDigits() {
  if (isReadOnly()) return;
  // Filtering before the insert keeps the maximum length for digits:
  // "1a2b3" pasted into a byte field gives "123", not "12".
  insert(DigitsOf(QGuiApplication::clipboard()->text()));
}

void NumericField::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();  // commits nothing, and no dialog's default button fires
    return;
  }
  if (event == QKeySequence::Paste) {
    pasteDigits();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void NumericField::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
    disconnect(paste, &QAction::triggered, nullptr, nullptr);
    connect(paste, &QAction::triggered, this, &NumericField::pasteDigits);
  }
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void NumericField::recolour() {
  const FieldColour colour = ColourFor(value(), limit_, hpBand_);
  // Most changes keep the colour; a new palette would repolish the field.
  if (painted_ && colour == colour_) return;
  painted_ = true;
  colour_ = colour;
  QPalette p = palette();
  p.setColor(QPalette::Base, BackgroundFor(colour_));
  p.setColor(QPalette::Text, Qt::black);  // readable on every background, whatever the theme
  setPalette(p);
}

}  // namespace varnel
