// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixed roster of 194 enemies: era page, name and record numbers.

#include <array>
#include <cstdint>

namespace varnel {

inline constexpr int kEnemyCount = 194;
inline constexpr int kEraPageCount = 7;
inline constexpr int kNoRewards = -1;

inline constexpr std::uint32_t kStatsBase = 0xC4900;
inline constexpr std::uint32_t kStatsStride = 23;
inline constexpr std::uint32_t kRewardsBase = 0xC6000;
inline constexpr std::uint32_t kRewardsStride = 7;
inline constexpr int kStatsRecordSize = 23;
inline constexpr int kRewardsRecordSize = 7;

struct EnemyEntry {
  int page;           // index into EraPageCaptions
  const char* name;   // tooltip, preview name and part of the caption
  int statsRecord;    // n: stats offset = kStatsBase + 23 n
  int rewardsRecord;  // m: rewards offset = kRewardsBase + 7 m, or kNoRewards
};

extern const std::array<EnemyEntry, kEnemyCount> EnemyRoster;
extern const std::array<const char*, kEraPageCount> EraPageCaptions;

// The roster entry and the era page caption, by number.
inline const EnemyEntry& RosterEntry(int entry) { return EnemyRoster[std::size_t(entry)]; }
inline const char* EraPageCaption(int page) { return EraPageCaptions[std::size_t(page)]; }

std::int32_t StatsOffset(const EnemyEntry& entry);
// 0 when the entry has no rewards record.
std::int32_t RewardsOffset(const EnemyEntry& entry);

}  // namespace varnel
