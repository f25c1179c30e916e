// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One command's words sorted into options and operands by
// QCommandLineParser, set up from the command's declared options, so that
// every command takes its options, its --help and its mistakes alike.

#include "tool_command.h"

namespace varnel::tool {

enum class Parsed { Run, Help, Error };

// Sorts `words`, those after the command's name, into `call`. On a misuse
// it complains, one line, and gives Error. "--" ends the options, so an
// operand may begin with a dash; a dash followed by no letter ("-", "- 5")
// is an operand anyway.
Parsed ParseCommand(const Command& command, const QStringList& words, Invocation& call, ToolIo& io);

}  // namespace varnel::tool
