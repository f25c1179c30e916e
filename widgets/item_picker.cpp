// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "item_picker.h"

#include "numeric_field.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QHash>
#include <QKeyEvent>
#include <QStringListModel>

namespace varnel {
namespace {

// One model per list of entries, shared by every picker of it: a window's
// pickers all list the same 256 items.
QStringListModel* SharedModel(std::span<const char* const> entries) {
  static QHash<const void*, QStringListModel*> models;
  const void* key = entries.data();
  if (QStringListModel* model = models.value(key)) return model;
  QStringList texts;
  texts.reserve(qsizetype(entries.size()));
  for (const char* entry : entries) texts << QString::fromLatin1(entry);
  auto* model = new QStringListModel(texts, QCoreApplication::instance());
  QObject::connect(model, &QObject::destroyed, [key] { models.remove(key); });
  models.insert(key, model);
  return model;
}

}  // namespace

ItemPicker::ItemPicker(NumericField* field, std::span<const char* const> entries, QWidget* parent)
    : QComboBox(parent), field_(field) {
  setEditable(false);
  setMaxVisibleItems(20);
  setModel(SharedModel(entries));
  setCurrentIndex(-1);

  QPalette p = palette();
  const QColor lightYellow(255, 255, 192);
  for (const auto role : {QPalette::Base, QPalette::Button, QPalette::Window}) p.setColor(role, lightYellow);
  for (const auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
    p.setColor(role, Qt::black);
  setPalette(p);

  connect(this, &QComboBox::activated, this, &ItemPicker::choose);
  setVisible(false);
}

void ItemPicker::open() {
  raise();
  show();
  // Opened from the keyboard, the list is where the keys go next.
  setFocus(Qt::OtherFocusReason);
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

void ItemPicker::showPopup() {
  if (!listMade_) {
    // A window of its own: it takes no palette from the picker by itself.
    view()->setPalette(palette());
    listMade_ = true;
  }
  QComboBox::showPopup();
}

void ItemPicker::hideEvent(QHideEvent* event) {
  // The keyboard goes on in the field the picker fills, not wherever Qt
  // would send it from a hidden control.
  const bool listShown = listMade_ && view()->isVisible();
  const bool hadFocus = hasFocus() || (listShown && view()->hasFocus());
  // The dropped list is a window of its own and would outlive the picker.
  if (listShown) hidePopup();
  QComboBox::hideEvent(event);
  if (hadFocus && field_ && field_->isVisible()) field_->setFocus(Qt::OtherFocusReason);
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
