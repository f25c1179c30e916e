// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Commands that look at an image as a whole: what it is, and its checksum.

#include "tool_command.h"

namespace varnel::tool {

Command InfoCommand();
Command ChecksumCommand();

}  // namespace varnel::tool
