// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "about_text.h"

namespace varnel {

// Builds a new list on each call; the About window joins the entries with '\n' into one text, so
// each entry is one line of that text.
QStringList AboutLines() {
  return {
      QStringLiteral("Welcome to the Chronotrigger store editor."),
      QStringLiteral("Written by the Varnel project."),
      QStringLiteral("Thanks to the Varnel contributors for their help"),
      QStringLiteral("with the store list."),
      QStringLiteral("We still have no found all the stores in the game"),
      QStringLiteral("So you will see stores marked as Unknown."),
      QStringLiteral("IF you can find where these stores are please"),
      QStringLiteral("e-mail me so I can update. "),
      QStringLiteral("And thanks to all Varnel contributors for their support."),
  };
}

}  // namespace varnel
