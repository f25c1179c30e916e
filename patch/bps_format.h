// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frame of a BPS patch (beat patching system), shared by its encoder
// and decoder:
//   "BPS1", source size, target size, metadata size, metadata (UTF-8),
//   actions, source CRC-32, target CRC-32, the patch's own CRC-32 (of every
//   byte before it); numbers as in bps_number.h, CRCs little-endian.
// Each action is one number, (length - 1) << 2 | kind; the two copies then
// give a signed offset, |offset| << 1 | (offset < 0), from where the last
// copy of their kind ended.

#include <QByteArrayView>

#include <cstdint>

namespace varnel {

inline constexpr QByteArrayView kBpsMagic("BPS1");
// The three CRC-32s at the end.
inline constexpr qsizetype kBpsFooterSize = 12;

enum class BpsAction : std::uint8_t {
  SourceRead = 0,  // the source's bytes at the same offset
  TargetRead = 1,  // bytes from the patch
  SourceCopy = 2,  // bytes from anywhere in the source
  TargetCopy = 3,  // bytes from earlier in the target (may overlap: a run)
};

inline std::uint64_t BpsActionNumber(BpsAction kind, std::uint64_t length) {
  return ((length - 1) << 2) | std::uint64_t(kind);
}
inline std::uint64_t BpsOffsetNumber(std::int64_t offset) {
  return offset < 0 ? (std::uint64_t(-offset) << 1) | 1u : std::uint64_t(offset) << 1;
}

}  // namespace varnel
