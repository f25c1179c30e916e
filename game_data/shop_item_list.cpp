// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "shop_item_list.h"

namespace varnel {

// A name's position is its item id. Each trailing number is the id of the first of the eight names
// in its two-line group; for example, "// 224" covers ids 224 to 231. Placeholder names such as
// NULL27 and Nothing0 carry their own position in the text. Masamune appears at 61, 66 and 82,
// Slasher at 16 and 84, and Fist at 68 to 70. So looking a name up by its text finds only the
// first copy, and only the index identifies an item. Adding a name in the middle shifts every
// later id.
const std::array<const char*, kShopItemCount> ShopItemList = {
    "Nothing0",   "WoodSword",  "IronBlade",   "SteelSaber",
    "LodeSword",  "RedKatana",  "FlintEdge",   "DarkSaber",  // 0
    "AeonBlade",  "DemonEdge",  "AlloyBlade",  "StarSword",
    "VedicBlade", "KaliBlade",  "ShivaEdge",   "BoltSword",  // 8
    "Slasher",    "BronzeBow",  "IronBow",     "LodeBow",
    "RobinBow",   "SageBow",    "DreamBow",    "CometArrow",  // 16
    "SonicArrow", "Valkerye",   "Siren",       "NULL27",
    "NULL28",     "NULL29",     "NULL30",      "AirGun",  // 24
    "DartGun",    "AutoGun",    "PicoMagnum",  "PlasmaGun",
    "RubyGun",    "DreamGun",   "Megablast",   "ShockWave",  // 32
    "WonderShot", "Graedus",    "NULL42",      "NULL43",
    "NULL44",     "NULL45",     "TinArm",      "HammerArm",  // 40
    "MirageHand", "StoneArm",   "DoomFinger",  "MagmaHand",
    "MegatonArm", "BigHand",    "KaiserArm",   "GigaArm",  // 48
    "TerraArm",   "CrisisArm",  "Nothing",     "BronzeEdge",
    "IronSword",  "Masamune",   "FlashBlade",  "PearlEdge",  // 56
    "RuneBlade",  "BraveSword", "Masamune",    "DemonHit",
    "Fist",       "Fist",       "Fist",        "IronFist",  // 64
    "BronzeFist", "Nothing",    "Nothing1(x)", "DarkScythe",
    "Hurricane",  "StarScythe", "DoomSickle",  "Mop",  // 72
    "BentSword",  "BentHilt",   "Masamune",    "Swallow",
    "Slasher",    "Rainbow",    "NULL86",      "NULL87",  // 80
    "NULL88",     "NULL89",     "NULL90",      "HideTunic",
    "KarateGi",   "BronzeMail", "MaidenSuit",  "IronSuit",  // 88
    "TitanVest",  "GoldSuit",   "RubyVest",    "DarkMail",
    "MistRobe",   "MesoMail",   "LuminRobe",   "FlashMail",  // 96
    "LodeVest",   "AeonSuit",   "ZodiacCape",  "NovaArmor",
    "PrismDress", "MoonArmor",  "RubyArmor",   "RavenArmor",  // 104
    "GloomCape",  "WhiteMail",  "BlackMail",   "BlueMail",
    "RedMail",    "WhiteVest",  "BlackVest",   "BlueVest",  // 112
    "RedVest",    "TabanVest",  "TabanSuit",   "Nothing2",
    "HideCap",    "BronzeHelm", "IronHelm",    "Beret",  // 120
    "GoldHelm",   "RockHelm",   "CeraTopper",  "GlowHelm",
    "LodeHelm",   "AeonHelm",   "PrismHelm",   "DoomHelm",  // 128
    "DarkHelm",   "GloomHelm",  "SafeHelm",    "TabanHelm",
    "SightCap",   "MemoryCap",  "TimeHat",     "VigilHat",  // 136
    "OzziePants", "HasteHelm",  "R'bowHelm",   "MermaidCap",
    "Nothing",    "Bandana",    "Ribbon",      "PowerGlove",  // 144
    "Defender",   "MagicScarf", "Amulet",      "DashRing",
    "HitRing",    "PowerRing",  "MagicRing",   "WallRing",  // 152
    "SilverErng", "GoldErng",   "SilverStud",  "GoldStud",
    "SightScope", "CharmTop",   "RageBand",    "FrenzyBand",  // 160
    "ThirdEye",   "Wallet",     "GreenDream",  "Berserker",
    "PowerScarf", "SpeedBelt",  "BlackRock",   "BlueRock",  // 168
    "SilverRock", "WhiteRock",  "GoldRock",    "HeroMedal",
    "MuscleRing", "FleaVest",   "MagicSeal",   "PowerSeal",  // 176
    "Relic",      "SeraphSong", "SunShades",   "PrismSpecs",
    "Nothing4",   "Tonic",      "MidTonic",    "FullTonic",  // 184
    "Ether",      "MidEther",   "FullEther",   "Elixir",
    "HyperEther", "MegaElixir", "Heal",        "Revive",  // 192
    "Shelter",    "PowerMeal",  "Lapis",       "Barrier",
    "Shield",     "PowerTab",   "MagicTab",    "SpeedTab",  // 200
    "Petal",      "Fang",       "Horn",        "Feather",
    "Seed",       "BikeKey",    "Pendant",     "GateKey",  // 208
    "PrismShard", "C.Trigger",  "Tools",       "Jerky",
    "Dreamstone", "RaceLog",    "MoonStone",   "SunStone",  // 216
    "RubyKnife",  "YakraKey",   "Clone",       "Toma'sPop",
    "2Petals",    "2Fangs",     "2Horns",      "2Feathers",  // 224
};

// Builds a new list on each call, one QString per array element, in array order, so position k in
// the result is item id k, and the list always holds exactly kShopItemCount names. Reserving first
// fills the list without regrowing it. Every name here is plain ASCII, so the UTF-8 conversion
// keeps each character as written.
QStringList ShopItemNames() {
  QStringList names;
  names.reserve(kShopItemCount);
  for (const char* name : ShopItemList) names.append(QString::fromUtf8(name));
  return names;
}

}  // namespace varnel
