// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the About window says, and the page its button opens.

#include <QString>
#include <QStringList>

namespace varnel {

// A placeholder under a reserved domain until the project has a public page.
inline constexpr const char* kProjectPageAddress = "https://varnel.example.org/";

// The nine lines of the About text, without line ends.
QStringList AboutLines();

}  // namespace varnel
