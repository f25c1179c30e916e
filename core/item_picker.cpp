// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "item_picker.h"

#include "numeric_field.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace varnel {

ItemPicker::ItemPicker(NumericField* field, std::span<const char* const> entries, QWidget* parent)
    : QComboBox(parent), field_(field) {
  setEditable(false);
  setMaxVisibleItems(20);
  for (const char* entry : entries) addItem(QString::fromLatin1(entry));
  setCurrentIndex(-1);

  QPalette p = palette();
  const QColor lightYellow(255, 255, 192);
  for (const auto role : {QPalette::Base, QPalette::Button, QPalette::Window}) p.setColor(role, lightYellow);
  for (const auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
    p.setColor(role, Qt::black);
  setPalette(p);
  view()->setPalette(p);

  connect(this, &QComboBox::activated, this, &ItemPicker::choose);
  setVisible(false);
}

void ItemPicker::open() {
  raise();
  show();
  if (dropListOnOpen_) showPopup();
}

void ItemPicker::choose(int index) {
  if (index < 0 || index >= count()) return;
  if (currentIndex() != index) setCurrentIndex(index);
  // Entries are in id order.
  if (field_) field_->setText(QString::number(index));
  hide();
  emit chosen(index);
}

void ItemPicker::hideEvent(QHideEvent* event) {
  // The dropped list is a window of its own and would outlive the picker.
  if (view()->isVisible()) hidePopup();
  QComboBox::hideEvent(event);
}

void ItemPicker::keyPressEvent(QKeyEvent* event) {
  // No search by typed text: a typed character only hides the pickers.
  const QString text = event->text();
  if (!text.isEmpty() && text.at(0).isPrint() && event->key() != Qt::Key_Space) {
    event->ignore();
    return;
  }
  QComboBox::keyPressEvent(event);
}

}  // namespace varnel
