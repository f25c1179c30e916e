// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each enemy's stats and rewards records: the field layout, the tables that
// hold every entry's values, and the load, save, clamp and commit routines.

#include "enemy_roster.h"
#include "rom_image.h"

#include <QString>

#include <array>
#include <cstdint>

namespace varnel {

enum class EnemyRecordKind { Stats, Rewards };

struct EnemyField {
  EnemyRecordKind record;
  int offset;           // of the first byte inside the record; also the field's control index
  int width;            // 1 = byte, 2 = little-endian word
  const char* caption;  // "HP=", "ITEM=" ...
  std::uint32_t limit() const;
};

inline constexpr int kEnemyFieldCount = 16;

// In load, save and clamp order: HP, SPEED, HOSTILE, OFFENSE, DEFENSE,
// LIGHTNING, SHADOW, WATER, FIRE, EVADE, ENDING, EXP, MONEY, ITEM, CHARM, TECH.
extern const std::array<EnemyField, kEnemyFieldCount> EnemyFields;

// The field at `offset` of the given record, or -1 where there is none.
int EnemyFieldAt(EnemyRecordKind record, int offset);

// One past the highest offset the enemy editor reads or writes.
inline constexpr std::uint32_t kEnemyImageEnd = 0xC66DD;

struct EnemyTables {
  std::array<std::int32_t, kEnemyCount> statsOffset{};
  std::array<std::int32_t, kEnemyCount> rewardsOffset{};  // 0 = no rewards record
  // values[field][entry], field as in EnemyFields.
  std::array<std::array<std::int32_t, kEnemyCount>, kEnemyFieldCount> values{};
  int currentEnemy = 0;
  bool recordSelected = false;

  bool hasRewards(int entry) const { return rewardsOffset[std::size_t(entry)] != 0; }
};

// All values 0, offsets from the roster, nothing selected.
EnemyTables MakeEnemyTables();

// Refreshes every entry from the image in one bracket. On failure the tables
// are left as they were.
RomStatus LoadAllEnemies(EnemyTables& tables, const QString& imagePath);

// Writes the current entry's 12 stats bytes and, when it has a rewards
// record, its 7 rewards bytes, in one bracket.
RomStatus SaveCurrentEnemy(const EnemyTables& tables, const QString& imagePath);

// The texts of the 16 fields, in EnemyFields order.
using EnemyFieldTexts = std::array<QString, kEnemyFieldCount>;

// Each text whose value exceeds its field's limit becomes the limit.
void ClampEnemyFields(EnemyFieldTexts& texts);

// The values of `entry` as the fields show them.
EnemyFieldTexts EnemyFieldTextsFor(const EnemyTables& tables, int entry);

struct EnemyCommit {
  EnemyFieldTexts texts;  // clamped, for the window to show
  RomStatus status;
};

// Clamps the texts, copies their values into the tables at the current
// entry and saves it. Running it again after a failure gives the same result.
EnemyCommit CommitCurrentEnemy(EnemyTables& tables, const EnemyFieldTexts& texts, const QString& imagePath);

}  // namespace varnel
