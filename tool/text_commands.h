// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Commands over dialogue text, the same encoding as Varnel_Text; they open
// no image.

#include "tool_command.h"

namespace varnel::tool {

Command EncodeCommand();
Command DecodeCommand();

}  // namespace varnel::tool
