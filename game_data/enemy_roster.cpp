// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "enemy_roster.h"

namespace varnel {

// EnemyEntry::page indexes this array, so the order of the captions decides which caption each
// roster entry shows. Inserting or reordering a caption moves every entry on the affected pages.
// The roster uses all seven pages, 0 to 6, but not in caption order and not grouped together:
// entries 41 and 42 jump from page 2 back to page 0, and page 1 comes back several times. The
// array size is kEraPageCount, so an extra caption will not compile until that constant is raised.
const std::array<const char*, kEraPageCount> EraPageCaptions = {
    "1000 A.D.", "600 A.D.", "2300 A.D.", "65,000,000 B.C.", "20000B.C.", "Black Omen", "Lavos",
};

// Entries 74, 139 and 152 take the rewards record that matches their own
// stats record (22, 246, 217); no other entry uses those records.
const std::array<EnemyEntry, kEnemyCount> EnemyRoster = {{
    {0, "Hetake", 94, 94},                 // 0
    {0, "Beetle", 141, 141},               // 1
    {0, "Avian Chaos", 25, 25},            // 2
    {0, "Gato", 146, 146},                 // 3
    {0, "Guard", 49, 49},                  // 4
    {0, "Blue Shield", 62, 63},            // 5
    {0, "Omnicrone", 124, 124},            // 6
    {0, "Decedent", 46, 46},               // 7
    {0, "Tank Head", 173, kNoRewards},     // 8
    {0, "Grinder", 148, kNoRewards},       // 9
    {0, "Dragon Tank", 147, 147},          // 10
    {1, "Blue Imp", 12, 12},               // 11
    {1, "Roly", 16, 16},                   // 12
    {1, "Green Imp", 13, 13},              // 13
    {1, "Roly Rider", 19, 19},             // 14
    {1, "Blue Eaglet", 21, 21},            // 15
    {1, "Poly", 17, 17},                   // 16
    {1, "Hench", 75, 75},                  // 17
    {1, "Diablos", 72, 72},                // 18
    {1, "Gnasher", 28, 28},                // 19
    {1, "Mad Bat", 80, 80},                // 20
    {1, "Naga-ette", 30, 30},              // 21
    {1, "Yakra", 144, 144},                // 22
    {2, "Octopod", 34, 34},                // 23
    {2, "Meat Eater", 39, 39},             // 24
    {2, "Crater", 91, 91},                 // 25
    {2, "Shadow", 102, 102},               // 26
    {2, "Mutant", 163, 163},               // 27
    {2, "Guardian", 212, 212},             // 28
    {2, "Bit", 207, kNoRewards},           // 29
    {2, "Bugger", 84, 84},                 // 30
    {2, "Rat", 134, 134},                  // 31
    {2, "Bug", 140, 140},                  // 32
    {2, "Proto2", 137, 137},               // 33
    {2, "Neried", 99, 99},                 // 34
    {2, "Egder", 42, 42},                  // 35
    {2, "Krawlie", 4, 4},                  // 36
    {2, "Acid", 105, 105},                 // 37
    {2, "Debugger", 85, 85},               // 38
    {2, "Alkaline", 106, 106},             // 39
    {2, "Proto3", 138, 138},               // 40
    {2, "R-Series", 248, 248},             // 41
    {0, "Jinn Bottle", 69, 69},            // 42
    {0, "Octoblush", 35, 35},              // 43
    {0, "Tempurite", 71, 71},              // 44
    {0, "RolyPoly", 18, 18},               // 45
    {0, "Cave Bat", 115, 115},             // 46
    {0, "Heckran", 169, 169},              // 47
    {1, "Imp Ace", 26, 26},                // 48
    {1, "Deceased", 45, 45},               // 49
    {1, "Zombor(head)", 180, kNoRewards},  // 50
    {1, "Zombor(body)", 179, 179},         // 51
    {1, "T'pole", 76, 76},                 // 52
    {1, "Gnawer", 29, 29},                 // 53
    {1, "Goblin", 113, 113},               // 54
    {1, "Bellbird", 8, 8},                 // 55
    {1, "Ogan", 116, 116},                 // 56
    {1, "Freelancer", 51, 51},             // 57
    {1, "Mune", 151, 151},                 // 58
    {1, "Masa", 152, 152},                 // 59
    {1, "Masa & Mune", 153, 153},          // 60
    {3, "Reptite", 1, 1},                  // 61
    {3, "Runner", 136, 136},               // 62
    {3, "Kilwala", 3, 3},                  // 63
    {3, "Amphibite", 78, 78},              // 64
    {3, "Croaker", 77, 77},                // 65
    {3, "Rain Frog", 145, 145},            // 66
    {3, "Ion", 107, 107},                  // 67
    {3, "Anion", 108, 108},                // 68
    {3, "Nu", 0, 0},                       // 69
    {3, "Cave Ape", 122, 122},             // 70
    {3, "Shist", 97, 97},                  // 71
    {3, "Pahoehoe", 98, 98},               // 72
    {3, "Avian Rex", 131, 131},            // 73
    {3, "Gold Eaglet", 22, 22},            // 74
    {3, "Red Eaglet", 23, 23},             // 75
    {3, "Winged Ape", 121, 121},           // 76
    {3, "Evilweevil", 70, 70},             // 77
    {3, "Megasaur", 123, 123},             // 78
    {3, "Shitake", 93, 93},                // 79
    {3, "Nizbel", 155, 155},               // 80
    {1, "Vamp", 81, 81},                   // 81
    {1, "Gremlin", 135, 135},              // 82
    {1, "Hench", 5, 5},                    // 83
    {1, "Slash(1)", 157, kNoRewards},      // 84
    {1, "Slash", 158, 158},                // 85
    {1, "Sorcerer", 87, 87},               // 86
    {1, "Flea?", 240, 240},                // 87
    {1, "Flea", 159, 159},                 // 88
    {1, "Grimalkin", 74, 74},              // 89
    {1, "Juggler", 57, 57},                // 90
    {1, "*N/A*", 100, 100},                // 91
    {1, "Outlaw", 52, 52},                 // 92
    {1, "Roly Bomber", 242, 242},          // 93
    {1, "Groupie", 118, 118},              // 94
    {1, "Flunky", 117, 117},               // 95
    {1, "Magus", 249, 249},                // 96
    {3, "Reptite", 61, 61},                // 97
    {3, "Volcano", 92, 92},                // 98
    {3, "Terrasaur", 2, 2},                // 99
    {3, "Nizbel II", 156, 156},            // 100
    {3, "Azala", 154, 154},                // 101
    {3, "Black Tyrano", 188, 188},         // 102
    {4, "Golem", 149, 149},                // 103
    {4, "Beast", 125, 125},                // 104
    {4, "Blue Beast", 126, 126},           // 105
    {4, "Red Beast", 127, 127},            // 106
    {4, "Mud Imp", 15, 15},                // 107
    {4, "Rubble", 95, 95},                 // 108
    {4, "Bantam Imp", 27, kNoRewards},     // 109
    {4, "Stone Imp", 14, kNoRewards},      // 110
    {4, "Gargoyle", 73, 73},               // 111
    {4, "Man Eater", 40, 40},              // 112
    {4, "Giga Gaia", 211, kNoRewards},     // 113
    {4, "Giga Gaia", 209, 209},            // 114
    {4, "Giga Gaia", 210, kNoRewards},     // 115
    {4, "Dalton", 161, 161},               // 116
    {4, "Scouter", 82, 82},                // 117
    {4, "Red Scout", 213, 213},            // 118
    {4, "Mage", 59, 59},                   // 119
    {4, "Blue Scout", 214, 214},           // 120
    {4, "Jinn", 88, 88},                   // 121
    {4, "Barghest", 89, 89},               // 122
    {4, "Thrasher", 109, 109},             // 123
    {4, "Lasher", 112, 112},               // 124
    {4, "Lavos", 235, kNoRewards},         // 125
    {4, "Byte", 208, 208},                 // 126
    {4, "Turret", 128, 128},               // 127
    {4, "Golem Boss", 243, 243},           // 128
    {4, "Dalton Plus", 162, 162},          // 129
    {4, "Magus", 250, 250},                // 130
    {2, "Krakker", 41, 41},                // 131
    {2, "Macabre", 47, 47},                // 132
    {2, "Lavos Spawn", 216, 216},          // 133
    {1, "Flea Plus", 187, 187},            // 134
    {1, "Super Slash", 186, 186},          // 135
    {1, "Flea Plus", 160, 160},            // 136
    {1, "Super Slash", 165, 165},          // 137
    {1, "Great Ozzie", 168, 168},          // 138
    {2, "Son of Sun", 246, 246},           // 139
    {2, "Flame", 247, kNoRewards},         // 140
    {0, "Sentry", 50, 50},                 // 141
    {0, "Reaper", 48, 48},                 // 142
    {0, "Defunct", 43, 43},                // 143
    {0, "Base", 104, 104},                 // 144
    {0, "Hexapod", 238, 238},              // 145
    {0, "Mohavor", 101, 101},              // 146
    {0, "Retinite", 182, kNoRewards},      // 147
    {0, "Retinite", 58, kNoRewards},       // 148
    {0, "Retinite", 181, kNoRewards},      // 149
    {2, "Debuggest", 86, 86},              // 150
    {2, "Proto4", 139, 139},               // 151
    {2, "Laser Guard", 217, 217},          // 152
    {2, "Atropos", 192, kNoRewards},       // 153
    {2, "Mother Brain", 190, kNoRewards},  // 154
    {2, "Display", 183, kNoRewards},       // 155
    {1, "Gigasaur", 170, 170},             // 156
    {1, "Leaper", 171, 171},               // 157
    {1, "Lizardactyl", 129, 129},          // 158
    {1, "Fossil Ape", 172, 172},           // 159
    {1, "Rust Tyrano", 189, 189},          // 160
    {0, "Yakra XIII", 199, 199},           // 161
    {5, "Mega Mutant", 184, 184},          // 162
    {5, "Mega Mutant", 185, kNoRewards},   // 163
    {5, "Incognito", 64, 64},              // 164
    {5, "Martello", 7, 7},                 // 165
    {5, "Goon", 142, 142},                 // 166
    {5, "Synchrite", 150, 150},            // 167
    {5, "Panel", 9, 9},                    // 168
    {5, "Boss Orb", 66, 66},               // 169
    {5, "Side Kick", 67, 67},              // 170
    {5, "Metal Mute", 164, 164},           // 171
    {5, "Flyclops", 83, 83},               // 172
    {5, "Cybot", 193, 193},                // 173
    {5, "Ruminator", 32, 32},              // 174
    {5, "Tubster", 200, 200},              // 175
    {5, "Alien", 133, 133},                // 176
    {5, "Giga Mutant", 53, 53},            // 177
    {5, "Giga Mutant", 54, kNoRewards},    // 178
    {5, "TerraMutant", 55, 55},            // 179
    {5, "TerraMutant", 56, kNoRewards},    // 180
    {5, "Lavos Spawn", 110, 110},          // 181
    {5, "Zeal", 37, kNoRewards},           // 182
    {5, "Mommon M.", 10, kNoRewards},      // 183
    {5, "Zeal", 176, kNoRewards},          // 184
    {5, "Zeal", 177, kNoRewards},          // 185
    {5, "Zeal", 178, kNoRewards},          // 186
    {5, "Blob", 132, 132},                 // 187
    {6, "Lavos", 203, kNoRewards},         // 188
    {6, "Lavos", 205, kNoRewards},         // 189
    {6, "Lavos", 204, kNoRewards},         // 190
    {6, "Lavos Core", 206, kNoRewards},    // 191
    {6, "Lavos Core", 237, kNoRewards},    // 192
    {6, "Lavos Core", 239, kNoRewards},    // 193
}};

// A stats record lies at its record number times the 23-byte stride past kStatsBase, so the
// records sit back to back with no gap. For example, entry 0 has stats record 94, which gives
// 0xC4900 + 23 × 94 = 0xC4900 + 0x872 = 0xC5172. The record number is independent of the entry
// number and of the rewards record: entry 5 reads stats record 62 but rewards record 63. Names
// repeat across entries (Hench at 17 and 83, Giga Gaia at 113 to 115), so only the entry passed in
// decides the offset, never its name.
std::int32_t StatsOffset(const EnemyEntry& entry) {
  // The multiply is done in uint32 and the result is then narrowed. The highest stats record in
  // the roster, 250, ends at 0xC4900 + 23 × 251 = 0xC5F8D, which is below kRewardsBase. So the
  // stats area stays clear of the rewards area for every roster entry, and the result fits an
  // int32 with room to spare.
  return std::int32_t(kStatsBase + kStatsStride * std::uint32_t(entry.statsRecord));
}

// Rewards records are 7 bytes apart, starting at kRewardsBase. For example, entry 0's rewards
// record 94 lies at 0xC6000 + 7 × 94 = 0xC6000 + 0x292 = 0xC6292. The highest rewards record in
// the roster is 250, which ends at 0xC6000 + 7 × 251 = 0xC66DD. That is exactly kEnemyImageEnd, so
// the enemy editor's bound is one past the last byte this function can point to.
std::int32_t RewardsOffset(const EnemyEntry& entry) {
  // Entries that hold kNoRewards, such as 8, 9 and the last six Lavos entries, get 0 instead of an
  // offset. Every real rewards offset is at least kRewardsBase, so 0 cannot be mistaken for one.
  // The -1 is tested before the multiply, so it never reaches the uint32 conversion and never
  // becomes a wrapped product.
  if (entry.rewardsRecord == kNoRewards) return 0;
  // The roster's rewards records run from 0 to 250, so the results here run from 0xC6000 to
  // 0xC66D6.
  return std::int32_t(kRewardsBase + kRewardsStride * std::uint32_t(entry.rewardsRecord));
}

}  // namespace varnel
