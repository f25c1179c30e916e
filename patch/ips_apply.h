// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An IPS patch applied to a whole image file. Its offsets are file offsets,
// as every patcher writes and reads them, of an image of one header kind:
// an image of the other kind has its game data 0x200 bytes away.

#include "byte_span.h"
#include "ips_decoder.h"
#include "result.h"
#include "rom_image.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace varnel {

struct IpsApplied {
  QByteArray bytes;  // the new image, in the image's own kind
  HeaderKind madeFor = HeaderKind::None;
  std::vector<ByteSpan> touched;  // the records' stretches, file offsets, merged
};

// Applies `patch` to `image`, its offsets read for an image of `madeFor`,
// or by default of `image`'s kind, guarded by the internal checksum (see
// ApplyPatch). `grow` takes records past the end.
Result<IpsApplied> ApplyIpsToFile(const IpsPatch& patch, const QByteArray& image,
                                  std::optional<HeaderKind> madeFor, bool grow);

}  // namespace varnel
