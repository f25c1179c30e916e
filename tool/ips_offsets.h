// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which kind of image an IPS patch's file offsets are read for: the options
// that say it, and the line that tells what was used.

#include "image_patch.h"
#include "tool_command.h"

#include <QString>

#include <optional>

namespace varnel::tool {

// "--headered", "--headerless": the kind of image an IPS patch was made for.
inline const QString kHeaderedOption = QStringLiteral("--headered");
inline const QString kHeaderlessOption = QStringLiteral("--headerless");

// The options `call`'s --headered or --headerless give; nullopt after
// complaining when it gives both.
std::optional<ApplyOptions> IpsApplyOptions(ToolIo& io, const Invocation& call);

// "IPS offsets read as file offsets of a headered image (0x200 is game
// byte 0)"; empty for a BPS patch.
QString IpsOffsetsLine(const PatchedImage& patched);

// "headered" or "headerless"; empty for a BPS patch.
QString IpsOffsetsWord(const PatchedImage& patched);

}  // namespace varnel::tool
