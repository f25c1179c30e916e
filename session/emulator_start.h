// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starting the emulator on an open image: the image whole first, then the
// emulator on its own, never waited for.

#include "emulator_command.h"
#include "open_image.h"

namespace varnel {

// Whether `command`'s program can be run: a path to an executable file, or
// a name found on PATH. A failure says why, before anything is committed.
Status CheckStartable(const EmulatorCommand& command);

// Recovers `image` from a journal left beside it (an interrupted write:
// the emulator never sees half a change), then starts `command` detached in
// the image's folder. A failure says why; nothing was started.
Status StartEmulator(OpenImage& image, const EmulatorCommand& command);

}  // namespace varnel
