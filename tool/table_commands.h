// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Commands over the game's tables as text: export, import, diff.

#include "tool_command.h"

namespace varnel::tool {

Command ExportCommand();
Command ImportCommand();
Command DiffCommand();

}  // namespace varnel::tool
