#pragma once
// A choose-only drop-down of the item catalogue bound to one field.

#include <QComboBox>

namespace varnel {

class NumericField;

// Hidden at start; open() shows it over its row; choosing an entry writes
// the entry's id into the field (an ordinary change, not saved) and hides
// the picker. Opening never preselects from the field.
class ItemPicker : public QComboBox {
  Q_OBJECT
 public:
  ItemPicker(NumericField* field, QWidget* parent = nullptr);

  void open();  // raise to the front and show

 signals:
  void chosen(int itemId);

 private:
  NumericField* field_;
};

}  // namespace varnel
