// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "character_records.h"

namespace varnel {
namespace {

// Builds a stats field read from the character's block. Its control index equals its byte offset,
// so for example POWER is both byte 8 and control 8. The row places it in the stats group.
constexpr FieldSpec Stat(const char* id, const char* caption, int offset, int row) {
  return {.id = id,
          .caption = caption,
          .offset = offset,
          .index = offset,
          .group = kCharacterStatsGroup,
          .row = row};
}

// Widens a field to two bytes and caps it at the given limit. The MP words keep kByteLimit even
// though they are stored as words.
constexpr FieldSpec Word(FieldSpec fieldSpec, std::uint32_t limit) {
  fieldSpec.width = FieldWidth::Word;
  fieldSpec.limit = limit;
  return fieldSpec;
}

// Shown as stored + 1, so every stored byte comes back unchanged.
constexpr FieldSpec ShownPlusOne(FieldSpec fieldSpec) {
  fieldSpec.display = FieldDisplay::StoredPlusOne;
  fieldSpec.limit = kSpeedLimit;
  return fieldSpec;
}

// Equipment bytes 36–39 use item pickers in their own group. Their row is counted from 36, so
// Helmet lands on row 0 and Item on row 3.
constexpr FieldSpec Equipment(const char* id, const char* caption, int offset) {
  return {.id = id,
          .caption = caption,
          .offset = offset,
          .role = FieldRole::ItemPicker,
          .index = offset,
          .group = kEquipmentGroup,
          .row = offset - 36};
}

// Each character has one record, starting at its entry in CharacterStart. For example, character 1
// gives 0xC0253.
std::optional<RomOffset> BlockStart(int character) {
  return RomOffset(std::uint32_t(CharacterStart[std::size_t(character)]));
}

// The money table has a single entry, and its record always starts at the money word, whatever
// entry is passed.
std::optional<RomOffset> MoneyStart(int /*entry*/) { return RomOffset(kPartyMoneyOffset); }

QString Name(int character) { return QString::fromLatin1(CharacterName(character)); }
QString Party(int /*entry*/) { return QStringLiteral("The party"); }

// Each table has exactly one RecordStart, so a character block and the money word are each a
// single record.
const std::array<RecordStart, 1> kBlockRecord = {BlockStart};
const std::array<RecordStart, 1> kMoneyRecord = {MoneyStart};

}  // namespace

// Offsets count from the block's first byte. Stats use bytes 0–15 and equipment uses bytes 36–39.
const std::array<FieldSpec, kCharacterFieldCount> CharacterFields = {
    Word(Stat("hp", "HP=", 0, 0), kWordLimit),
    Word(Stat("hp_max", "HP MAX=", 2, 1), kWordLimit),
    // MP words never hold more than a byte's worth in the game.
    Word(Stat("mp", "MP=", 4, 2), kByteLimit),
    Word(Stat("mp_max", "MP MAX=", 6, 3), kByteLimit),
    Stat("power", "POWER=", 8, 4),
    Stat("stamina", "STAMINA=", 9, 5),
    ShownPlusOne(Stat("speed", "SPEED=", 10, 6)),
    Stat("magic", "MAGIC=", 11, 7),
    Stat("hit", "HIT", 12, 8),
    Stat("evade", "EVADE", 13, 9),
    Stat("mag_def", "MAG DEF=", 14, 10),
    Stat("level", "LEVEL=", 15, 11),
    Equipment("helmet", "Helmet", 36),
    Equipment("armor", "Armor", 37),
    Equipment("weapon", "Weapon", 38),
    Equipment("item", "Item", 39),
};

// Index 100 keeps the money control apart from the character controls, which use indexes 0–39.
const std::array<FieldSpec, 1> MoneyFields = {
    FieldSpec{.id = "money",
              .caption = "MONEY=",
              .width = FieldWidth::Word,
              .limit = kWordLimit,
              .index = 100,
              .group = kMoneyGroup},
};

// Both tables share one imageEnd, one past the money's high byte, because that is the highest byte
// either table writes.
const RecordTable CharacterTable = {
    .name = "characters",
    .entryCount = kCharacterCount,
    .fields = CharacterFields,
    .records = kBlockRecord,
    .entryName = Name,
    .imageEnd = RomOffset(kCharacterImageEnd),
};

const RecordTable MoneyTable = {
    .name = "money",
    .entryCount = 1,
    .fields = MoneyFields,
    .records = kMoneyRecord,
    .entryName = Party,
    .imageEnd = RomOffset(kCharacterImageEnd),
};

// The order sets the table indexes: characters are table 0 and money is table 1, which is the
// index PartyMoney depends on.
CharacterTables MakeCharacterTables() { return RecordEditor({&CharacterTable, &MoneyTable}); }

// Table 1 is MoneyTable. Its row 0 is the one party entry, and column 0 is its only field, the
// money.
std::int32_t PartyMoney(const CharacterTables& tables) { return tables.values(1).row(0)[0]; }

}  // namespace varnel
