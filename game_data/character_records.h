// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The character table (each party member's block: stats and equipment) and
// the money table (the party's one money word).

#include "character_roster.h"
#include "record_editor.h"

#include <array>
#include <cstdint>

namespace varnel {

// The window's field groups, as FieldSpec::group counts them.
enum CharacterFieldGroup : int { kCharacterStatsGroup = 0, kEquipmentGroup = 1, kMoneyGroup = 2 };

inline constexpr int kCharacterFieldCount = 16;

// SPEED is shown as the stored byte plus one, so its limit is 256: every
// stored byte, 255 included, comes back unchanged.
inline constexpr std::uint32_t kSpeedLimit = 256;

// In window order: HP, HP MAX, MP, MP MAX, POWER, STAMINA, SPEED, MAGIC, HIT,
// EVADE, MAG DEF, LEVEL, Helmet, Armor, Weapon, Item.
extern const std::array<FieldSpec, kCharacterFieldCount> CharacterFields;
// MONEY=, control index 100.
extern const std::array<FieldSpec, 1> MoneyFields;

extern const RecordTable CharacterTable;  // seven entries, one block each
extern const RecordTable MoneyTable;      // one entry: the money word

// What the character window edits: the character table with the money
// beside it, nothing selected.
using CharacterTables = RecordEditor;
CharacterTables MakeCharacterTables();

// The money as loaded or last committed.
std::int32_t PartyMoney(const CharacterTables& tables);

}  // namespace varnel
