// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mixed English dialogue for the text helper's benchmarks.

#include <QString>

#include <iterator>

namespace varnel::bench {

// Lines of game dialogue joined by `lineBreak`, cut to `length` characters.
inline QString SampleDialogue(qsizetype length, const QString& lineBreak = QStringLiteral("\r\n")) {
  static const char* const kLines[] = {
      "Chrono: Hey, Lucca! What is that thing over there?",
      "CHANCELLOR: The King wants to see you at once. Don't be late...",
      " Marle laughed, \"You're so slow! Come on, it's only 1000 years.\"",
      "Frog: 'Tis a fine day for a battle, but I have no sword.",
      " Robo beeped twice and said: \"The Epoch is ready for the trip.\"",
      "Ayla: Ayla strong! Ayla fight with you, in the land of 65,000,000 B.C.",
      "Magus: Fools... you have no idea what you've done to the future!",
      "Have you heard of the Day of Lavos? They say it comes in 1999 A.D.",
  };
  QString text;
  text.reserve(length + 100);
  for (std::size_t i = 0; text.size() < length; ++i) {
    if (!text.isEmpty()) text += lineBreak;
    text += QString::fromLatin1(kLines[i % std::size(kLines)]);
  }
  text.truncate(length);
  return text;
}

}  // namespace varnel::bench
