// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every window of the suite, made as a user meets it, for the tests that
// check all of them alike; and the dark theme they are checked under.

#include "synthetic_image.h"

#include <QPalette>
#include <QWidget>

#include <functional>
#include <memory>
#include <span>

namespace varnel::testing {

// A dark desktop theme: light text on dark surfaces, as KDE's and GNOME's
// dark themes hand it to Qt.
QPalette DarkPalette();

// Makes one window on a fresh synthetic image where it needs one.
using WindowMaker = std::function<std::unique_ptr<QWidget>(const SyntheticImage&)>;

struct WindowCase {
  const char* name;
  WindowMaker make;
};

// The chooser, Varnel (an item list shown), Varnel_Char (the item pane
// shown), Varnel_Text, Quillop (an image open) and Quillop's About.
std::span<const WindowCase> SuiteWindows();

}  // namespace varnel::testing
