// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What makes each main window of the suite a desktop window like any other:
// the buttons of its frame, and the keys that close it and end the program.

#include <Qt>

class QAction;
class QWidget;

namespace varnel {

// A top-level window of fixed size: title, window menu, minimise and close,
// no maximise (its controls are laid out for one size).
Qt::WindowFlags FixedWindowFlags();

// Ctrl+W, "&Close Window" ("mnuclose"): closes `window` as its close box
// does, so whatever closing does (a commit, a question) happens first.
QAction* AddCloseWindowKey(QWidget* window);

// Ctrl+Q, "&Quit" ("mnuquit"): QuitFrom(window). Both keys are actions of
// the window, so a window without a menu bar lists them in its context menu.
QAction* AddQuitKey(QWidget* window);

// Closes `window` as its close box does; once it is closed (its question
// may keep it open), every other window of the program too, so it ends.
void QuitFrom(QWidget* window);

}  // namespace varnel
