// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one way varnel-tool writes to an image: import and checksum --fix
// both hand their fields here, so whatever guards a write guards both.

#include "record_table.h"
#include "rom_header.h"

#include <QString>

#include <cstdint>
#include <span>

namespace varnel::tool {

// One field to write, with the stored value it held when it was read.
struct FieldWrite {
  RomOffset at;
  FieldWidth width = FieldWidth::Byte;
  std::uint16_t before = 0;
  std::uint16_t after = 0;
  friend bool operator==(const FieldWrite&, const FieldWrite&) = default;
};

// Writes every field of `writes` through the image guard, and nothing else:
// a backup beside the image before the first write, all or nothing. First
// compares each field's bytes in the file with `before`: when any differs
// (another program changed the image since it was read), nothing is
// written and the message says where. Nothing to write opens nothing.
RomStatus ApplyChanges(const QString& path, std::span<const FieldWrite> writes);

// Why the image at `path` with `header` is not written to: it does not look
// like the North American release, whose offsets these tables are. Empty
// when it does, or when `force` says to write anyway.
QString ReleaseRefusal(const QString& path, const RomHeader& header, bool force);

}  // namespace varnel::tool
