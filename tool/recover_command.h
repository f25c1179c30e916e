// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An interrupted change, undone: `varnel-tool recover IMAGE`, and the same
// step before every command that writes to an image.

#include "open_image.h"
#include "tool_command.h"

#include <memory>

namespace varnel::tool {

// The image a command that writes opens, through the one open step of
// every writer: a change a killed program left is undone first, and said
// on standard error, as is another file's journal left alone (the read that
// follows refuses it). Null, after saying why, when the step fails: the
// write must then not go ahead.
std::unique_ptr<OpenImage> OpenToWrite(ToolIo& io, const QString& command, const QString& path);

Command RecoverCommand();

}  // namespace varnel::tool
