// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small window like the enemy editor's rewards row: two item fields with
// their pickers and buttons, one plain field, under one key filter.

#include "item_catalogue.h"
#include "item_picker.h"
#include "numeric_field.h"
#include "widget_helpers.h"
#include "window_key_filter.h"

#include <QPushButton>
#include <QWidget>

// Rows 0 and 1 sit at y = 10 and y = 40. Each has an ITEM= button at x = 10, a 200 px picker over
// the same spot, and its field at x = 80. Index 4 + i gives the names PROP2(4), Command1(4) and
// ItemChanger(4).
class PickerWindow : public QWidget {
 public:
  PickerWindow() {
    for (int i = 0; i < 2; ++i) {
      const int index = 4 + i;
      // The 255 spec makes these byte fields.
      field[i] = new varnel::NumericField(varnel::testing::TestFieldSpec(255), this);
      field[i]->setObjectName(QStringLiteral("PROP2(%1)").arg(index));
      field[i]->setGeometry(80, 10 + 30 * i, 60, 24);
      button[i] = new QPushButton(QStringLiteral("ITEM="), this);
      button[i]->setObjectName(QStringLiteral("Command1(%1)").arg(index));
      button[i]->setGeometry(10, 10 + 30 * i, 60, 24);
      // Each picker writes into its own field and lists ItemCatalogue. Only its button's click
      // opens it.
      picker[i] = new varnel::ItemPicker(field[i], varnel::ItemCatalogue, this);
      picker[i]->setObjectName(QStringLiteral("ItemChanger(%1)").arg(index));
      picker[i]->setGeometry(10, 10 + 30 * i, 200, 24);
      connect(button[i], &QPushButton::clicked, picker[i], &varnel::ItemPicker::open);
    }
    // The 65535 spec with the band flag set, the combination the numeric-field tests use for HP.
    hp = new varnel::NumericField(varnel::testing::TestFieldSpec(65535, true), this);
    hp->setObjectName(QStringLiteral("PROP(0)"));
    hp->setGeometry(80, 80, 60, 24);
    // One filter for the whole window. Any typed character hides both pickers, as
    // typingADigitHidesAndTypes checks.
    filter = new varnel::WindowKeyFilter(this);
    connect(filter, &varnel::WindowKeyFilter::characterTyped, this, [this] {
      for (auto* p : picker) p->hide();
    });
    resize(240, 120);
  }

  // Public arrays, so tests reach each row by index.
  varnel::NumericField* field[2];
  QPushButton* button[2];
  varnel::ItemPicker* picker[2];
  varnel::NumericField* hp;
  varnel::WindowKeyFilter* filter;
};
