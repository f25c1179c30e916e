// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The suite's frames (group boxes), drawn as the classic etched line: a
// dark line and a light one beside it, interrupted by the caption where
// there is one. The caption itself, its font and the frame's background are
// the style's and the palette's as before.
//
// Why not the desktop style's frame: Fusion's is a translucent picture
// stretched along each edge, and Qt's raster engine hands every edge over
// about 100 pixels to a pool of threads. Varnel's first paint alone made 48
// such hand-offs; eight opaque rectangles cost next to nothing.

#include <QGroupBox>

namespace varnel {

class EtchedGroup : public QGroupBox {
  Q_OBJECT
 public:
  explicit EtchedGroup(QWidget* parent = nullptr);
  EtchedGroup(const QString& caption, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace varnel
