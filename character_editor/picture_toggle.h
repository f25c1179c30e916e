// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A two-state button drawn entirely with one picture per state.

#include <QAbstractButton>
#include <QPixmap>

namespace varnel {

class PictureToggle : public QAbstractButton {
  Q_OBJECT
 public:
  PictureToggle(QPixmap unticked, QPixmap ticked, QWidget* parent = nullptr);

  QSize sizeHint() const override { return unticked_.size(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap unticked_;
  QPixmap ticked_;
};

}  // namespace varnel
