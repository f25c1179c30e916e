// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each character's stats and equipment and the party's money: the field
// layout, the tables holding every character's values, and the load, save,
// clamp and commit routines.

#include "character_roster.h"
#include "rom_image.h"

#include <QString>

#include <array>
#include <cstdint>

namespace varnel {

struct CharacterField {
  int index;            // offset inside the block and the field's control index; 100 = money
  int width;            // 1 = byte, 2 = little-endian word
  const char* caption;  // label or button text: "HP=", "HIT", "Weapon", "MONEY="
  std::uint32_t limit;  // shown red above it, clamped to it at commit
  int maxLength() const { return width == 2 ? 5 : 3; }
  bool isMoney() const { return index == kMoneyIndex; }

  static constexpr int kMoneyIndex = 100;
};

inline constexpr int kCharacterFieldCount = 17;
inline constexpr int kMoneyField = kCharacterFieldCount - 1;
// SPEED is shown as the stored byte plus one, so its limit is 256: every
// stored byte, 255 included, comes back unchanged.
inline constexpr std::uint32_t kSpeedLimit = 256;
inline constexpr int kSpeedIndex = 10;

// In window order: HP, HP MAX, MP, MP MAX, POWER, STAMINA, SPEED, MAGIC, HIT,
// EVADE, MAG DEF, LEVEL, Helmet, Armor, Weapon, Item, MONEY.
extern const std::array<CharacterField, kCharacterFieldCount> CharacterFields;

// The field with the given control index, or -1.
int CharacterFieldWithIndex(int index);

// Where field `field` of `character` lies (the money is shared by all).
std::uint32_t CharacterFieldOffset(int field, int character);

// The SPEED transform: shown = stored + 1; a shown 0 is stored as 0.
constexpr std::int32_t SpeedShown(std::uint8_t stored) { return std::int32_t(stored) + 1; }
constexpr std::uint8_t SpeedStored(std::int32_t shown) { return std::uint8_t(shown <= 0 ? 0 : shown - 1); }

struct CharacterTables {
  // values[field][character] for the 16 block fields, as shown (SPEED plus one).
  std::array<std::array<std::int32_t, kCharacterCount>, kMoneyField> values{};
  std::int32_t PartyMoney = 0;
  int CurrentCharacter = 0;
  bool CharacterSelected = false;
};

// All values 0, nothing selected.
CharacterTables MakeCharacterTables();

// Refreshes all seven characters and the money in one bracket. On failure
// the tables are left as they were.
RomStatus LoadAllCharacters(CharacterTables& tables, const QString& imagePath);

// Writes exactly the current character's 20 bytes and the money's 2 bytes,
// in one bracket.
RomStatus SaveCurrentCharacter(const CharacterTables& tables, const QString& imagePath);

// The texts of the 17 fields, in CharacterFields order.
using CharacterFieldTexts = std::array<QString, kCharacterFieldCount>;

// Each text whose value exceeds its field's limit becomes the limit.
void ClampCharacterFields(CharacterFieldTexts& texts);

// The values of `character` and the money as the fields show them.
CharacterFieldTexts CharacterFieldTextsFor(const CharacterTables& tables, int character);

struct CharacterCommit {
  CharacterFieldTexts texts;  // clamped, for the window to show
  RomStatus status;
};

// Clamps the texts, copies their values into the tables at the current
// character and saves it. Running it again after a failure gives the same result.
CharacterCommit CommitCurrentCharacter(CharacterTables& tables, const CharacterFieldTexts& texts,
                                       const QString& imagePath);

}  // namespace varnel
