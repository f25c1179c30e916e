// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "token_table.h"

namespace varnel {

using namespace Qt::Literals::StringLiterals;

namespace {

std::vector<TokenRule> BuildTable() {
  std::vector<TokenRule> t = {
      // Names and a speaker tag.
      {u"Chrono"_s, 0x13},
      {u"Marle"_s, 0x14},
      {u"Lucca"_s, 0x15},
      {u"Robo"_s, 0x16},
      {u"Frog"_s, 0x17},
      {u"Ayla"_s, 0x18},
      {u"Magus"_s, 0x19},
      {u"Epoch"_s, 0x20},
      {u"CHANCELLOR:"_s, 0x63},
      // Letter groups.
      {u"in the"_s, 0x9F},
      {u"to the"_s, 0x90},
      {u"of the"_s, 0x91},
      {u"t the"_s, 0x5F},
      {u"n the"_s, 0x65},
      {u"e you"_s, 0x69},
      {u"s the"_s, 0x72},
      {u"thing"_s, 0x7A},
      {u"e the"_s, 0x5D},
      {u"of th"_s, 0x99},
      {u"o the"_s, 0x9B},
      {u"f the"_s, 0x9C},
      {u"o th"_s, 0x9D},
      {u"t th"_s, 0x4A},
      {u"s th"_s, 0x51},
      {u"e th"_s, 0x41},
      {u"n th"_s, 0x6F},
      {u"t it"_s, 0x8E},
      {u"have"_s, 0x7C},
      {u"e to"_s, 0x8D},
      {u"that"_s, 0x4C},
      {u"this"_s, 0x50},
      {u"ight"_s, 0x53},
      {u"ther"_s, 0x56},
      {u": Th"_s, 0x57},
      {u"here"_s, 0x31},
      {u"thin"_s, 0x6B},
      {u"What"_s, 0x86},
      {u"with"_s, 0x93},
      {u"t's"_s, 0x58},
      {u"are"_s, 0x9E},
      {u"t t"_s, 0x46},
      {u"s t"_s, 0x49},
      {u"e a"_s, 0x5E},
      {u"e i"_s, 0x8B},
      {u"d t"_s, 0x8C},
      {u"e s"_s, 0x81},
      {u"e w"_s, 0x85},
      {u"n t"_s, 0x7F},
      {u"s a"_s, 0x71},
      {u"ing"_s, 0x29},
      {u"hat"_s, 0x2D},
      {u"e t"_s, 0x35},
      {u"ere"_s, 0x3E},
      {u"sti"_s, 0x40},
      {u"The"_s, 0x4F},
      {u"his"_s, 0x44},
      {u"and"_s, 0x4B},
      {u"the"_s, 0x21},
      {u"You"_s, 0x54},
      {u"ome"_s, 0x55},
      {u"for"_s, 0x59},
      {u"n't"_s, 0x66},
      {u"one"_s, 0x67},
      {u"her"_s, 0x30},
      {u"you"_s, 0x27},
      {u"our"_s, 0x77},
      {u"ave"_s, 0x6A},
      {u"tha"_s, 0x74},
      {u"ght"_s, 0x75},
      {u"all"_s, 0x76},
      {u"hin"_s, 0x78},
      {u"ron"_s, 0x7B},
      {u": T"_s, 0x7E},
      {u"ver"_s, 0x80},
      {u"rea"_s, 0x94},
      {u"igh"_s, 0x8A},
      {u"in"_s, 0x25},
      {u"on"_s, 0x2A},
      {u"an"_s, 0x2C},
      {u"ha"_s, 0x2B},
      {u"he"_s, 0x23},
      {u"be"_s, 0x48},
      {u"ea"_s, 0x3C},
      {u"la"_s, 0x5B},
      {u"at"_s, 0x2F},
      {u"it"_s, 0x2E},
      {u"to"_s, 0x32},
      {u"ng"_s, 0x34},
      {u"is"_s, 0x36},
      {u"me"_s, 0x37},
      {u"or"_s, 0x38},
      {u"es"_s, 0x3F},
      {u"st"_s, 0x39},
      {u"ve"_s, 0x3A},
      {u"ch"_s, 0x6C},
      {u"hi"_s, 0x3B},
      {u"ce"_s, 0x98},
      {u"nd"_s, 0x42},
      {u"ee"_s, 0x6D},
      {u"en"_s, 0x33},
      {u"ne"_s, 0x43},
      {u"ca"_s, 0x45},
      {u"ro"_s, 0x47},
      {u"al"_s, 0x4D},
      {u"no"_s, 0x4E},
      {u"th"_s, 0x22},
      {u"'s"_s, 0x52},
      {u"as"_s, 0x61},
      {u"se"_s, 0x5A},
      {u"Th"_s, 0x60},
      {u"ow"_s, 0x62},
      {u"ed"_s, 0x64},
      {u"ay"_s, 0x68},
      {u"ou"_s, 0x24},
      {u"er"_s, 0x26},
      {u"ut"_s, 0x87},
      {u"re"_s, 0x28},
      {u"yo"_s, 0x3D},
      {u"et"_s, 0x6E},
      {u"rl"_s, 0x70},
      {u"om"_s, 0x73},
      {u"ur"_s, 0x79},
      {u"ck"_s, 0x7D},
      {u"lo"_s, 0x82},
      {u"us"_s, 0x83},
      {u"el"_s, 0x84},
      {u"nt"_s, 0x88},
      {u"ti"_s, 0x89},
      {u"of"_s, 0x8F},
      {u"uc"_s, 0x92},
      {u"av"_s, 0x9A},
      {u"te"_s, 0x5C},
      // Line breaks: the one with a following space first, so it wins.
      {u"\r\n "_s, 0x06},
      {u"\r\n"_s, 0x05},
  };
  // "A" to "F" are left to the final walk; all capitals share one formula.
  for (char16_t c = u'G'; c <= u'Z'; ++c) t.push_back({QString(QChar(c)), std::uint8_t(0xA0 + (c - u'A'))});
  for (char16_t c = u'a'; c <= u'z'; ++c) t.push_back({QString(QChar(c)), std::uint8_t(0xBA + (c - u'a'))});
  const std::vector<TokenRule> punctuation = {
      {u"!"_s, 0xDE}, {u"?"_s, 0xDF}, {u":"_s, 0xE3}, {u"'"_s, 0xE7}, {u"..."_s, 0xF1},
      {u"."_s, 0xE8}, {u","_s, 0xE9}, {u"-"_s, 0xEB}, {u" "_s, 0xEF},
  };
  t.insert(t.end(), punctuation.begin(), punctuation.end());
  return t;
}

}  // namespace

const std::vector<TokenRule>& TokenTable() {
  static const std::vector<TokenRule> table = BuildTable();
  return table;
}

std::optional<std::uint8_t> FinalWalkByte(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return std::uint8_t(0xD4 + (u - u'0'));
  if (u >= u'A' && u <= u'F') return std::uint8_t(0xA0 + (u - u'A'));
  return std::nullopt;
}

std::array<char16_t, 4> TokenChars(std::uint8_t byte) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  return {u'<', kHex[byte >> 4], kHex[byte & 0xF], u'>'};
}

std::optional<std::uint8_t> TokenByteAt(QStringView text, qsizetype at) {
  if (at < 0 || at + 4 > text.size() || text[at] != u'<' || text[at + 3] != u'>') return std::nullopt;
  // Digits and "A" to "F" all come before "a".
  const auto digit = [](QChar c) { return c.unicode() < u'a' ? HexDigitValue(c) : -1; };
  const int high = digit(text[at + 1]);
  const int low = digit(text[at + 2]);
  if (high < 0 || low < 0) return std::nullopt;
  return std::uint8_t(high * 16 + low);
}

QString TokenText(std::uint8_t byte) {
  const std::array<char16_t, 4> chars = TokenChars(byte);
  return QString(reinterpret_cast<const QChar*>(chars.data()), 4);
}

}  // namespace varnel
