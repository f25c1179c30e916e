#pragma once
// A one-line field of decimal digits with a limit, coloured by its value.

#include "numeric_rules.h"

#include <QLineEdit>

#include <cstdint>

namespace varnel {

class NumericField : public QLineEdit {
  Q_OBJECT
 public:
  // `maxLength` is 5 for a word field and 3 for a byte field. With `hpBand`
  // the field shows 20000..65534 pink (the enemy HP field only).
  NumericField(std::uint32_t limit, int maxLength, bool hpBand = false, QWidget* parent = nullptr);

  std::uint32_t limit() const { return limit_; }
  std::uint64_t value() const { return FieldValue(text()); }
  FieldColour colour() const { return colour_; }
  // At commit: a value above the limit becomes the limit; anything else stays.
  void clamp();

 private:
  void recolour();

  std::uint32_t limit_;
  bool hpBand_;
  FieldColour colour_ = FieldColour::White;
};

}  // namespace varnel
