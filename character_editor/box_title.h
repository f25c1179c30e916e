// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title of every box the character editor shows: "Varnel", the name of
// the suite's main program, under which its users have always seen them.

#include <QString>

namespace varnel {

inline QString CharacterBoxTitle() { return QStringLiteral("Varnel"); }

}  // namespace varnel
