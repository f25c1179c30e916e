// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Commands over the game's tables as text: export, import, diff (of two
// images, or of an image and a patch).

#include "tool_command.h"

namespace varnel::tool {

Command ExportCommand();
Command ImportCommand();
Command DiffCommand();

// How diff takes its second operand: an image, or a patch when its file
// begins as one; or a patch whatever it holds (patch show).
enum class DiffSecond { Detect, Patch };
// Runs diff on `call`'s operands: IMAGE, IMAGE or PATCH, then TABLE...
int CompareImages(const Invocation& call, ToolIo& io, DiffSecond second);

}  // namespace varnel::tool
