// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// The list of commands, apart from the framework that runs them: only this
// file knows every command.
#include "image_commands.h"
#include "patch_commands.h"
#include "recover_command.h"
#include "table_commands.h"
#include "tbl_command.h"
#include "text_commands.h"
#include "tool_command.h"

namespace varnel::tool {

const QList<Command>& ToolCommands() {
  static const QList<Command> commands = {
      InfoCommand(),    ExportCommand(),      ImportCommand(),     DiffCommand(),      ChecksumCommand(),
      RecoverCommand(), PatchCreateCommand(), PatchApplyCommand(), PatchShowCommand(), HeaderCommand(),
      EncodeCommand(),  DecodeCommand(),      TblCommand()};
  return commands;
}

}  // namespace varnel::tool
