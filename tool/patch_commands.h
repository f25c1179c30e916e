// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sharing a hack: BPS and IPS patches made, applied and shown, and the
// copier header taken off or put on.

#include "tool_command.h"

namespace varnel::tool {

Command PatchCreateCommand();
Command PatchApplyCommand();
Command PatchShowCommand();
Command HeaderCommand();

}  // namespace varnel::tool
