// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The enemy table: each entry's stats record and, for most entries, its
// rewards record, with the 16 fields the editor shows.

#include "enemy_roster.h"
#include "record_editor.h"

#include <array>
#include <cstdint>

namespace varnel {

// The records of an entry, as FieldSpec::record counts them.
enum EnemyRecord : int { kStatsRecord = 0, kRewardsRecord = 1 };

// The window's three field groups, as FieldSpec::group counts them.
enum EnemyFieldGroup : int { kVictoryGroup = 0, kStatsGroup = 1, kMagicDefenseGroup = 2 };

inline constexpr int kEnemyFieldCount = 16;

// In load, save and clamp order: HP, SPEED, HOSTILE, OFFENSE, DEFENSE,
// LIGHTNING, SHADOW, WATER, FIRE, EVADE, ENDING, EXP, MONEY, ITEM, CHARM, TECH.
extern const std::array<FieldSpec, kEnemyFieldCount> EnemyFields;

// One past the highest offset the enemy editor reads or writes.
inline constexpr std::uint32_t kEnemyImageEnd = 0xC66DD;

// The 194 roster entries with their records.
extern const RecordTable EnemyTable;

// What the enemy window edits: the enemy table, nothing selected.
using EnemyTables = RecordEditor;
EnemyTables MakeEnemyTables();

}  // namespace varnel
