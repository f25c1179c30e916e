// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "numeric_field.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QValidator>

namespace varnel {

namespace {

QString DigitsOf(const QString& text) {
  QString digits;
  for (const QChar c : text)
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) digits.append(c);
  return digits;
}

// The last line of defence: whatever reached the text (setText, a way in
// not caught below) loses its non-digits, keeping the cursor in place.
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

// A key that types its text, as QLineEdit sees it; shortcuts type nothing.
bool TypesText(const QKeyEvent& event) {
  const QString text = event.text();
  return !text.isEmpty() && text.at(0).isPrint() &&
         !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// The Paste entry of QLineEdit's standard menu. Qt 6.4 gives its actions
// no names, so it is known by its caption, translated as QLineEdit does.
QAction* PasteAction(const QMenu& menu) {
  const QString caption = QLineEdit::tr("&Paste");
  for (QAction* action : menu.actions())
    if (action->objectName() == QLatin1String("edit-paste") || action->text() == caption ||
        action->text().startsWith(caption + QLatin1Char('\t')))
      return action;
  return nullptr;
}

}  // namespace

NumericField::NumericField(const FieldSpec& fieldSpec, QWidget* parent)
    : QLineEdit(parent), limit_(fieldSpec.limit), hpBand_(fieldSpec.colour == ColourRule::HpWarning) {
  // A screen reader says the caption without its "=", and the limit.
  QString name = QString::fromLatin1(fieldSpec.caption);
  if (name.endsWith(QLatin1Char('='))) name.chop(1);
  setAccessibleName(name.trimmed());
  setAccessibleDescription(QStringLiteral("A whole number from 0 to %1.").arg(limit_));
  setMaxLength(fieldSpec.maxLength());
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

void NumericField::insertDigits(const QString& text) {
  if (isReadOnly() || !isEnabled()) return;
  // Filtering before the insert keeps the maximum length for digits:
  // "1a2b3" pasted into a byte field gives "123", not "12".
  const QString digits = DigitsOf(text);
  if (digits.isEmpty()) return;  // like a typed letter; the selection stays too
  insert(digits);                // QLineEdit cuts to the room left
}

void NumericField::pasteDigits() { insertDigits(QGuiApplication::clipboard()->text()); }

void NumericField::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    event->accept();  // commits nothing, and no dialog's default button fires
    return;
  }
  if (event == QKeySequence::Paste) {
    // On X11 Ctrl+Shift+Insert pastes the selection, as a middle click does.
    QClipboard* clipboard = QGuiApplication::clipboard();
    const bool selection = clipboard->supportsSelection() && event->key() == Qt::Key_Insert &&
                           event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    insertDigits(clipboard->text(selection ? QClipboard::Selection : QClipboard::Clipboard));
    event->accept();
    return;
  }
  // One key event can carry several characters (key compression, a
  // keyboard layout's sequences); QLineEdit would cut them first.
  if (!isReadOnly() && TypesText(*event) && DigitsOf(event->text()) != event->text()) {
    insertDigits(event->text());
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void NumericField::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createStandardContextMenu();
  if (QAction* paste = PasteAction(*menu)) {
    paste->setObjectName(QStringLiteral("edit-paste"));  // found by name, as later Qt names it
    disconnect(paste, &QAction::triggered, nullptr, nullptr);
    connect(paste, &QAction::triggered, this, &NumericField::pasteDigits);
  }
  if (extendMenu_) extendMenu_(*menu);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void NumericField::mouseReleaseEvent(QMouseEvent* event) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
    // The press put the cursor at the click; QLineEdit would paste there cut first.
    deselect();
    insertDigits(clipboard->text(QClipboard::Selection));
    return;
  }
  QLineEdit::mouseReleaseEvent(event);
}

void NumericField::inputMethodEvent(QInputMethodEvent* event) {
  if (isReadOnly() || !isEnabled()) {  // QLineEdit would still take a commit
    event->ignore();
    return;
  }
  const QString committed = event->commitString();
  const QString digits = DigitsOf(committed);
  if (digits == committed) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent kept(event->preeditString(), event->attributes());
  kept.setCommitString(digits, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&kept);
  event->setAccepted(kept.isAccepted());
}

bool NumericField::takesDrop(const QMimeData* data) const {
  // A drop never replaces the selection, so the room is what the text leaves.
  return !isReadOnly() && text().size() < maxLength() && !DigitsOf(data->text()).isEmpty();
}

void NumericField::dragEnterEvent(QDragEnterEvent* event) {
  // Refused where nothing would land, so a move does not cost the source its text.
  if (!takesDrop(event->mimeData())) {
    event->ignore();
    return;
  }
  QLineEdit::dragEnterEvent(event);
}

void NumericField::dragMoveEvent(QDragMoveEvent* event) {
  if (!takesDrop(event->mimeData())) {
    event->ignore();
    return;
  }
  QLineEdit::dragMoveEvent(event);
}

void NumericField::dropEvent(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  if (!takesDrop(data)) {
    event->ignore();
    return;
  }
  const QString digits = DigitsOf(data->text());
  if (digits == data->text()) {  // a drag from within the field, or plain digits
    QLineEdit::dropEvent(event);
    return;
  }
  // QLineEdit would insert the text cut to the room left and only then lose
  // the non-digits; it gets the digits alone, and keeps its drop point,
  // cursor and selection handling.
  QMimeData digitsOnly;
  digitsOnly.setText(digits);
  QDropEvent drop(event->position(), event->possibleActions(), &digitsOnly, event->buttons(),
                  event->modifiers());
  drop.setDropAction(event->dropAction());
  QLineEdit::dropEvent(&drop);
  event->setDropAction(drop.dropAction());
  event->setAccepted(drop.isAccepted());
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
