// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A scroll bar that chooses (an era page, a shop) and takes the keyboard.

class QScrollBar;

namespace varnel {

// Makes `bar` a Tab stop whose arrow keys move the way they point: Qt's
// scroll bars invert their controls, which turns Left and Right round on a
// horizontal one.
void TakeKeyboard(QScrollBar* bar);

}  // namespace varnel
