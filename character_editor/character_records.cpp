// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "character_records.h"

#include "numeric_rules.h"

namespace varnel {

const std::array<CharacterField, kCharacterFieldCount> CharacterFields = {{
    {0, 2, "HP=", kWordLimit},
    {2, 2, "HP MAX=", kWordLimit},
    // MP words never hold more than a byte's worth in the game.
    {4, 2, "MP=", kByteLimit},
    {6, 2, "MP MAX=", kByteLimit},
    {8, 1, "POWER=", kByteLimit},
    {9, 1, "STAMINA=", kByteLimit},
    {kSpeedIndex, 1, "SPEED=", kSpeedLimit},
    {11, 1, "MAGIC=", kByteLimit},
    {12, 1, "HIT", kByteLimit},
    {13, 1, "EVADE", kByteLimit},
    {14, 1, "MAG DEF=", kByteLimit},
    {15, 1, "LEVEL=", kByteLimit},
    {36, 1, "Helmet", kByteLimit},
    {37, 1, "Armor", kByteLimit},
    {38, 1, "Weapon", kByteLimit},
    {39, 1, "Item", kByteLimit},
    {CharacterField::kMoneyIndex, 2, "MONEY=", kWordLimit},
}};

int CharacterFieldWithIndex(int index) {
  for (int f = 0; f < kCharacterFieldCount; ++f) {
    if (CharacterFields[std::size_t(f)].index == index) return f;
  }
  return -1;
}

std::uint32_t CharacterFieldOffset(int field, int character) {
  const CharacterField& f = CharacterFields[std::size_t(field)];
  if (f.isMoney()) return kPartyMoneyOffset;
  return std::uint32_t(CharacterStart[std::size_t(character)] + f.index);
}

CharacterTables MakeCharacterTables() { return {}; }

RomStatus LoadAllCharacters(CharacterTables& tables, const QString& imagePath) {
  CharacterTables loaded = tables;
  const RomStatus status = WithRomImage(imagePath, kCharacterImageEnd, [&](RomImage& image) {
    for (int c = 0; c < kCharacterCount; ++c) {
      for (int f = 0; f < kMoneyField; ++f) {
        const CharacterField& field = CharacterFields[std::size_t(f)];
        const std::uint32_t at = CharacterFieldOffset(f, c);
        std::int32_t value = field.width == 2 ? ReadRomWord(image, at) : ReadRomByte(image, at);
        if (field.index == kSpeedIndex) value = SpeedShown(std::uint8_t(value));
        loaded.values[std::size_t(f)][std::size_t(c)] = value;
      }
    }
    loaded.PartyMoney = ReadRomWord(image, kPartyMoneyOffset);
  });
  if (status.ok) tables = loaded;
  return status;
}

RomStatus SaveCurrentCharacter(const CharacterTables& tables, const QString& imagePath) {
  const int c = tables.CurrentCharacter;
  return WithRomImage(imagePath, kCharacterImageEnd, [&](RomImage& image) {
    for (int f = 0; f < kMoneyField; ++f) {
      const CharacterField& field = CharacterFields[std::size_t(f)];
      const std::uint32_t at = CharacterFieldOffset(f, c);
      const std::int32_t value = tables.values[std::size_t(f)][std::size_t(c)];
      if (field.width == 2) {
        WriteRomWord(image, at, value);
      } else if (field.index == kSpeedIndex) {
        WriteRomByte(image, at, SpeedStored(value));
      } else {
        WriteRomByte(image, at, std::uint8_t(value));
      }
    }
    WriteRomWord(image, kPartyMoneyOffset, tables.PartyMoney);
  });
}

void ClampCharacterFields(CharacterFieldTexts& texts) {
  for (int f = 0; f < kCharacterFieldCount; ++f) {
    texts[std::size_t(f)] = ClampFieldText(texts[std::size_t(f)], CharacterFields[std::size_t(f)].limit);
  }
}

CharacterFieldTexts CharacterFieldTextsFor(const CharacterTables& tables, int character) {
  CharacterFieldTexts texts;
  for (int f = 0; f < kMoneyField; ++f) {
    texts[std::size_t(f)] = QString::number(tables.values[std::size_t(f)][std::size_t(character)]);
  }
  texts[kMoneyField] = QString::number(tables.PartyMoney);
  return texts;
}

CharacterCommit CommitCurrentCharacter(CharacterTables& tables, const CharacterFieldTexts& texts,
                                       const QString& imagePath) {
  CharacterCommit commit{texts, {}};
  ClampCharacterFields(commit.texts);
  const auto c = std::size_t(tables.CurrentCharacter);
  for (int f = 0; f < kMoneyField; ++f) {
    tables.values[std::size_t(f)][c] = std::int32_t(FieldValue(commit.texts[std::size_t(f)]));
  }
  tables.PartyMoney = std::int32_t(FieldValue(commit.texts[kMoneyField]));
  commit.status = SaveCurrentCharacter(tables, imagePath);
  return commit;
}

}  // namespace varnel
