// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard focus made plain on every control of the program: the
// desktop styles mark it with a tint that can be as faint as 1.5:1 against
// the control (Fusion's buttons and check boxes), or not at all (scroll
// bars, lists). The suite draws its own ring over the control that has the
// focus, after the control paints itself: over a list's or a text box's
// viewport, where its contents are.

namespace varnel {

// Draws DrawFocusRing over whichever control has the focus, in every window
// of the program from now on. Each window calls it; the first call counts.
void ShowKeyboardFocus();

}  // namespace varnel
