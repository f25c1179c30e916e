// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard focus made plain on every control of the program: the
// desktop styles mark it with a tint that can be as faint as 1.5:1 against
// the control (Fusion's buttons and check boxes), or not at all (scroll
// bars, lists). The application's style draws the suite's own ring
// (DrawFocusRing) instead: over a control that has the focus, once the style
// has drawn it, and wherever a focus frame is asked for. A list's or a text
// box's frame is wider by the ring, which lies inside the base style's
// frame on the box's own background, so its contents stay in sight.

class QPainter;
class QWidget;

namespace varnel {

// Puts the ring style over the application's style, keeping the palette.
// StartApplication calls it before any window exists; each window calls it
// too, for windows made without it (the tests'). Later calls cost a
// comparison, unless the application's style was replaced meanwhile.
void ShowKeyboardFocus();

// For a control that paints itself: asks its style for the focus frame
// over the whole control, which is the ring while it has the focus. Call it
// last, so that nothing the control draws covers the ring.
void DrawFocusFrame(QPainter& painter, const QWidget& control);

}  // namespace varnel
