// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ips_offsets.h"

namespace varnel::tool {

std::optional<ApplyOptions> IpsApplyOptions(ToolIo& io, const Invocation& call) {
  const bool headered = call.has(kHeaderedOption);
  const bool headerless = call.has(kHeaderlessOption);
  if (headered && headerless) {
    Complain(io, call.command, QStringLiteral("give --headered or --headerless, not both"));
    return std::nullopt;
  }
  ApplyOptions options;
  if (headered) options.ipsMadeFor = HeaderKind::Copier;
  if (headerless) options.ipsMadeFor = HeaderKind::None;
  return options;
}

QString IpsOffsetsWord(const PatchedImage& patched) {
  if (!patched.ipsMadeFor) return {};
  return *patched.ipsMadeFor == HeaderKind::Copier ? QStringLiteral("headered")
                                                   : QStringLiteral("headerless");
}

QString IpsOffsetsLine(const PatchedImage& patched) {
  if (!patched.ipsMadeFor) return {};
  return QStringLiteral("IPS offsets read as file offsets of a %1 image (%2 is game byte 0)")
      .arg(IpsOffsetsWord(patched),
           *patched.ipsMadeFor == HeaderKind::Copier ? QStringLiteral("0x200") : QStringLiteral("0"));
}

}  // namespace varnel::tool
