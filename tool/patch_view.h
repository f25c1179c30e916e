// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A patch seen in game terms: applied to an image in memory, so diff can
// compare the two as it compares two images, plus what the tables cannot
// show: the bytes changed outside them (ReviewBytes), and the patch's own
// metadata.

#include "byte_review.h"
#include "image_patch.h"
#include "ips_offsets.h"
#include "tool_command.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace varnel::tool {

struct PatchComparison {
  QByteArray image;  // as read
  PatchedImage patched;
  ByteReview review;  // what changed besides the table fields
};

// Reads the patch that `call`'s operand `operand` names and applies it to
// `image` in memory; nullopt after complaining, one line, naming the patch.
std::optional<PatchedImage> PatchInMemory(ToolIo& io, const Invocation& call, qsizetype operand,
                                          const QByteArray& image, ApplyOptions options);

// The image `call`'s first operand names and what the patch its second
// names makes of it; nullopt after complaining.
std::optional<PatchComparison> ComparePatch(ToolIo& io, const Invocation& call, ApplyOptions options);

// "metadata: ..." and its further lines indented, escaped so that a patch
// cannot write to the terminal, then "  … 5,000 bytes more" when `leftOut`
// bytes of it were not kept; empty for none.
QStringList MetadataLines(const QString& metadata, qint64 leftOut = 0);

}  // namespace varnel::tool
