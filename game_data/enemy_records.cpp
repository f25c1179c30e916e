// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemy_records.h"

namespace varnel {
namespace {

// Stats fields read from the stats record. Their group and row are passed in separately, so the
// window order need not follow byte order.
constexpr FieldSpec Stat(const char* id, const char* caption, int offset, int group, int row) {
  return {.id = id,
          .caption = caption,
          .record = kStatsRecord,
          .offset = offset,
          .index = offset,
          .group = group,
          .row = row};
}

// Reward fields read from the rewards record at the given offset. They all use the PROP2 control
// and sit in the victory group.
constexpr FieldSpec Reward(const char* id, const char* caption, int offset, int row) {
  return {.id = id,
          .caption = caption,
          .record = kRewardsRecord,
          .offset = offset,
          .control = "PROP2",
          .index = offset,
          .group = kVictoryGroup,
          .row = row};
}

// Two-byte field capped at kWordLimit, used for HP, EXP and MONEY.
constexpr FieldSpec Word(FieldSpec fieldSpec) {
  fieldSpec.width = FieldWidth::Word;
  fieldSpec.limit = kWordLimit;
  return fieldSpec;
}

constexpr FieldSpec Picker(FieldSpec fieldSpec) {
  fieldSpec.role = FieldRole::ItemPicker;
  return fieldSpec;
}

constexpr FieldSpec HpWarning(FieldSpec fieldSpec) {
  fieldSpec.colour = ColourRule::HpWarning;
  return fieldSpec;
}

// A zero offset means the enemy has no such record. It returns nullopt so that record is treated
// as absent.
std::optional<RomOffset> Start(std::int32_t offset) {
  if (offset == 0) return std::nullopt;
  return RomOffset(std::uint32_t(offset));
}

// Both starts come from the same roster entry, in kStatsRecord/kRewardsRecord order.
std::optional<RomOffset> StatsStart(int entry) { return Start(StatsOffset(RosterEntry(entry))); }
std::optional<RomOffset> RewardsStart(int entry) { return Start(RewardsOffset(RosterEntry(entry))); }

QString EnemyName(int entry) { return QString::fromUtf8(RosterEntry(entry).name); }

// In EnemyRecord order.
const std::array<RecordStart, 2> kEnemyRecords = {StatsStart, RewardsStart};

}  // namespace

// Rows differ from byte order. The stats rows run HP, OFFENSE, DEFENSE, SPEED, EVADE, HOSTILE,
// ENDING as rows 0–6. The rewards rows run EXP, MONEY, TECH, ITEM, CHARM as rows 0–4.
const std::array<FieldSpec, kEnemyFieldCount> EnemyFields = {
    HpWarning(Word(Stat("hp", "HP=", 0, kStatsGroup, 0))),
    Stat("speed", "SPEED=", 6, kStatsGroup, 3),
    Stat("hostile", "HOSTILE=", 7, kStatsGroup, 5),
    Stat("offense", "OFFENSE=", 14, kStatsGroup, 1),
    Stat("defense", "DEFENSE=", 15, kStatsGroup, 2),
    Stat("lightning", "LIGHTNING=", 16, kMagicDefenseGroup, 0),
    Stat("shadow", "SHADOW=", 17, kMagicDefenseGroup, 1),
    Stat("water", "WATER=", 18, kMagicDefenseGroup, 2),
    Stat("fire", "FIRE=", 19, kMagicDefenseGroup, 3),
    Stat("evade", "EVADE=", 20, kStatsGroup, 4),
    Stat("ending", "ENDING=", 21, kStatsGroup, 6),
    Word(Reward("exp", "EXP=", 0, 0)),
    Word(Reward("money", "MONEY=", 2, 1)),
    Picker(Reward("item", "ITEM=", 4, 3)),
    Picker(Reward("charm", "CHARM=", 5, 4)),
    Reward("tech", "TECH=", 6, 2),
};

// One table covers every roster entry, with two records per enemy.
const RecordTable EnemyTable = {
    .name = "enemies",
    .entryCount = kEnemyCount,
    .fields = EnemyFields,
    .records = kEnemyRecords,
    .entryName = EnemyName,
    .imageEnd = RomOffset(kEnemyImageEnd),
};

// The enemy editor holds only this table, which is table index 0.
EnemyTables MakeEnemyTables() { return RecordEditor({&EnemyTable}); }

}  // namespace varnel
