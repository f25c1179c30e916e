// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture that reports clicks: one portrait of the character editor.

#include <QLabel>

namespace varnel {

class PortraitView : public QLabel {
  Q_OBJECT
 public:
  explicit PortraitView(QWidget* parent = nullptr);

  // The selected portrait carries a single border, the others none.
  void setSelected(bool selected);

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace varnel
