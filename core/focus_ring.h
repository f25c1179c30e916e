// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keyboard focus made visible on controls whose style draws none for it
// (scroll bars, under most styles): the suite's focus ring over the control.

class QWidget;

namespace varnel {

// Draws DrawFocusRing over `control` after it paints itself, while it has
// the focus.
void ShowFocusRing(QWidget* control);

}  // namespace varnel
