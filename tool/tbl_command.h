// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialogue token table as a hex editor's table file.

#include "tool_command.h"

namespace varnel::tool {

Command TblCommand();

}  // namespace varnel::tool
