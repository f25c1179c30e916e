// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemy_records.h"

#include "numeric_rules.h"

namespace varnel {
namespace {

using Kind = EnemyRecordKind;

// Returns the stats or rewards record offset, chosen by the field's record kind. A result of 0
// means the entry has no such record.
std::uint32_t Base(const EnemyTables& tables, const EnemyField& field, int entry) {
  const auto e = std::size_t(entry);
  return std::uint32_t(field.record == Kind::Stats ? tables.statsOffset[e] : tables.rewardsOffset[e]);
}

}  // namespace

// The index of each row is the first index of EnemyTables::values. The two-byte rows (HP, EXP,
// MONEY) take words, so stats cover 12 bytes and rewards 7.
const std::array<EnemyField, kEnemyFieldCount> EnemyFields = {{
    {Kind::Stats, 0, 2, "HP="},
    {Kind::Stats, 6, 1, "SPEED="},
    {Kind::Stats, 7, 1, "HOSTILE="},
    {Kind::Stats, 14, 1, "OFFENSE="},
    {Kind::Stats, 15, 1, "DEFENSE="},
    {Kind::Stats, 16, 1, "LIGHTNING="},
    {Kind::Stats, 17, 1, "SHADOW="},
    {Kind::Stats, 18, 1, "WATER="},
    {Kind::Stats, 19, 1, "FIRE="},
    {Kind::Stats, 20, 1, "EVADE="},
    {Kind::Stats, 21, 1, "ENDING="},
    {Kind::Rewards, 0, 2, "EXP="},
    {Kind::Rewards, 2, 2, "MONEY="},
    {Kind::Rewards, 4, 1, "ITEM="},
    {Kind::Rewards, 5, 1, "CHARM="},
    {Kind::Rewards, 6, 1, "TECH="},
}};

// Two-byte fields are limited to kWordLimit; all others are limited to kByteLimit.
std::uint32_t EnemyField::limit() const { return width == 2 ? kWordLimit : kByteLimit; }

// Returns the first field whose kind and offset match. For example, (Rewards, 4) gives 13, which
// is ITEM.
int EnemyFieldAt(EnemyRecordKind record, int offset) {
  for (int f = 0; f < kEnemyFieldCount; ++f) {
    if (EnemyFields[std::size_t(f)].record == record && EnemyFields[std::size_t(f)].offset == offset) {
      return f;
    }
  }
  return -1;
}

EnemyTables MakeEnemyTables() {
  EnemyTables tables;
  // Every entry's offsets come from its roster record; values stay zero until a load.
  for (int i = 0; i < kEnemyCount; ++i) {
    tables.statsOffset[std::size_t(i)] = StatsOffset(EnemyRoster[std::size_t(i)]);
    tables.rewardsOffset[std::size_t(i)] = RewardsOffset(EnemyRoster[std::size_t(i)]);
  }
  return tables;
}

RomStatus LoadAllEnemies(EnemyTables& tables, const QString& imagePath) {
  // The reads go into a copy, which replaces the caller's tables only when the whole bracket
  // succeeds.
  EnemyTables loaded = tables;
  const RomStatus status = WithRomImage(imagePath, kEnemyImageEnd, [&](RomImage& image) {
    for (int i = 0; i < kEnemyCount; ++i) {
      for (int f = 0; f < kEnemyFieldCount; ++f) {
        const EnemyField& field = EnemyFields[std::size_t(f)];
        const std::uint32_t base = Base(loaded, field, i);
        // The check covers both record kinds, so any zero base is skipped.
        if (base == 0) continue;  // no rewards record: its tables keep their values
        const std::uint32_t at = base + std::uint32_t(field.offset);
        loaded.values[std::size_t(f)][std::size_t(i)] =
            field.width == 2 ? ReadRomWord(image, at) : ReadRomByte(image, at);
      }
    }
  });
  if (status.ok) tables = loaded;
  return status;
}

RomStatus SaveCurrentEnemy(const EnemyTables& tables, const QString& imagePath) {
  const int c = tables.currentEnemy;
  return WithRomImage(imagePath, kEnemyImageEnd, [&](RomImage& image) {
    for (int f = 0; f < kEnemyFieldCount; ++f) {
      const EnemyField& field = EnemyFields[std::size_t(f)];
      const std::uint32_t base = Base(tables, field, c);
      if (base == 0) continue;
      const std::uint32_t at = base + std::uint32_t(field.offset);
      // Byte fields keep only the low eight bits. CommitCurrentEnemy clamps each text to its
      // field's limit before it gets here.
      const std::int32_t value = tables.values[std::size_t(f)][std::size_t(c)];
      if (field.width == 2) {
        WriteRomWord(image, at, value);
      } else {
        WriteRomByte(image, at, std::uint8_t(value));
      }
    }
  });
}

void ClampEnemyFields(EnemyFieldTexts& texts) {
  for (int f = 0; f < kEnemyFieldCount; ++f) {
    // Each text is clamped against the limit of the field at the same index.
    texts[std::size_t(f)] = ClampFieldText(texts[std::size_t(f)], EnemyFields[std::size_t(f)].limit());
  }
}

EnemyFieldTexts EnemyFieldTextsFor(const EnemyTables& tables, int entry) {
  EnemyFieldTexts texts;
  for (int f = 0; f < kEnemyFieldCount; ++f) {
    // Values are shown as plain decimal text.
    texts[std::size_t(f)] = QString::number(tables.values[std::size_t(f)][std::size_t(entry)]);
  }
  return texts;
}

EnemyCommit CommitCurrentEnemy(EnemyTables& tables, const EnemyFieldTexts& texts, const QString& imagePath) {
  EnemyCommit commit{texts, {}};
  ClampEnemyFields(commit.texts);
  const auto c = std::size_t(tables.currentEnemy);
  for (int f = 0; f < kEnemyFieldCount; ++f) {
    // The values go into the tables before the write, so after a failed save the tables hold the
    // new values while the image keeps the old ones.
    tables.values[std::size_t(f)][c] = std::int32_t(FieldValue(commit.texts[std::size_t(f)]));
  }
  // The clamped texts are returned whatever the save's status.
  commit.status = SaveCurrentEnemy(tables, imagePath);
  return commit;
}

}  // namespace varnel
