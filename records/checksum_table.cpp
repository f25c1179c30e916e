// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "checksum_table.h"

namespace varnel {
namespace {

std::optional<RomOffset> ChecksumWordsStart(int /*entry*/) {
  return RomOffset(kCopierHeaderSize + kComplementAt);
}
QString InternalHeaderName(int /*entry*/) { return QStringLiteral("internal header"); }

const std::array<RecordStart, 1> kChecksumRecord = {ChecksumWordsStart};
const std::array<FieldSpec, 2> kChecksumFields = {
    FieldSpec{.id = "complement",
              .caption = "Complement",
              .offset = 0,
              .width = FieldWidth::Word,
              .limit = kWordLimit},
    FieldSpec{.id = "checksum",
              .caption = "Checksum",
              .offset = int(kChecksumAt - kComplementAt),
              .width = FieldWidth::Word,
              .limit = kWordLimit},
};

}  // namespace

const RecordTable ChecksumTable = {
    .name = "checksum",
    .entryCount = 1,
    .fields = kChecksumFields,
    .records = kChecksumRecord,
    .entryName = InternalHeaderName,
    .imageEnd = RomOffset(kCopierHeaderSize + kInternalHeaderEnd),
};

std::array<std::uint16_t, 2> StoredChecksumWords(const RomHeader& header) {
  return {header.complement, header.checksum};
}

std::array<std::uint16_t, 2> ChecksumWordsFor(std::uint16_t computed) {
  return {std::uint16_t(computed ^ 0xFFFF), computed};
}

}  // namespace varnel
