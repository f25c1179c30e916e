// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Several patches applied in turn, in memory: each to the image as the
// ones before it left it, so a hack and its fixes go on in one run. The
// first that does not fit stops the run before anything is written.

#include "image_patch.h"
#include "tool_command.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace varnel::tool {

// What one patch of a run did to the image it was given.
struct ChainStep {
  QString path;
  bool resized = false;
  qint64 size = 0;     // the image's size after it
  qint64 changed = 0;  // bytes it changed, when not resized and not the only step
};

struct PatchChain {
  // The whole run as one patch would be: the image as read and the last
  // result (`runs()` and `changedCount()` between those two).
  PatchedImage total;
  std::vector<ChainStep> steps;
};

// Reads the patches `paths` names ("-": standard input) and applies them in
// order to `image`, `options` to every IPS among them; nullopt after
// complaining, one line naming the patch and, when there are several, its
// place in the run: "hack2.bps (patch 2 of 3): ...".
std::optional<PatchChain> ApplyPatchChain(ToolIo& io, const QString& command, const QStringList& paths,
                                          const QByteArray& image, const ApplyOptions& options);

// "hack2.bps (patch 2 of 3): 1,234 bytes changed", one line a step.
QStringList StepLines(const PatchChain& chain);

}  // namespace varnel::tool
