// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An interrupted change, undone: `varnel-tool recover IMAGE`, and the same
// step before every command that writes to an image.

#include "tool_command.h"

namespace varnel::tool {

// Undoes a change to `path` that a killed program left, saying so on
// standard error; false, after saying why, when it cannot (the write must
// then not go ahead).
bool RecoverFirst(ToolIo& io, const QString& command, const QString& path);

Command RecoverCommand();

}  // namespace varnel::tool
