// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start of Varnel_Char: tables, the chooser, then Form1.

#include "character_window.h"

#include <QString>

#include <memory>

namespace varnel {

// Shows the chooser (or opens `file`, the command line's FILE, without it:
// ChooseImage); when a file was chosen, shows
// Form1 on it (which loads Chrono) and returns it. Null when nothing was
// chosen: the program then ends without touching any file. `original`
// (--original) is kept as the original of the image chosen.
std::unique_ptr<CharacterWindow> StartCharacterEditor(const QString& startFolder = QString(),
                                                      const QString& file = QString(),
                                                      const QString& original = QString());

}  // namespace varnel
