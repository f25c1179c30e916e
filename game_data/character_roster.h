// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seven party members, where their blocks lie, and the party's money.

#include <array>
#include <cstdint>

namespace varnel {

inline constexpr int kCharacterCount = 7;

// Index order everywhere: tables, portraits, names.
inline constexpr std::array<const char*, kCharacterCount> CharacterNames = {
    "Chrono", "Marle", "Lucca", "Robo", "Frog", "Ayla", "Magus"};

inline const char* CharacterName(int character) { return CharacterNames[std::size_t(character)]; }

// Offset of each block's first byte (the low byte of HP); 0x50 apart.
inline constexpr std::array<std::int32_t, kCharacterCount> CharacterStart = {
    0xC0203, 0xC0253, 0xC02A3, 0xC02F3, 0xC0343, 0xC0393, 0xC03E3};

// The party's money word, low byte first.
inline constexpr std::uint32_t kPartyMoneyOffset = 0x1B02A8;

// One past the highest byte the character editor touches (the money's high byte).
inline constexpr std::uint32_t kCharacterImageEnd = kPartyMoneyOffset + 2;

}  // namespace varnel
