// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One portrait of the character editor: chosen by a click, or by Enter or
// Space while it has the keyboard focus.

#include "choice_picture.h"

namespace varnel {

class PortraitView : public ChoicePicture {
  Q_OBJECT
 public:
  explicit PortraitView(QWidget* parent = nullptr);

  // The selected portrait carries a single border, the others none.
  void setSelected(bool selected);

 signals:
  void clicked();

 protected:
  void choose() override { emit clicked(); }
};

}  // namespace varnel
