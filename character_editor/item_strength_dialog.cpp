// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "item_strength_dialog.h"

#include "address_message.h"
#include "box_title.h"
#include "dialogs.h"
#include "guard_dialogs.h"
#include "image_change.h"
#include "item_catalogue.h"
#include "item_strength.h"

#include <array>

namespace varnel {

void EditItemStrength(int listIndex, const QString& entryText, bool showAddress, OpenImage& image) {
  if (listIndex < 0 || listIndex >= kStrengthItemCount) return;
  const RomOffset offset(ItemStrengthOffset(listIndex));
  if (showAddress) ShowAddress(CharacterBoxTitle(), image.file(), offset);

  std::uint8_t current = 0;
  const bool read = RunGuarded(CharacterBoxTitle(), [&] {
    return image.access(StrengthTable.imageEnd, [&](RomImage& rom) { current = ReadRomByte(rom, offset); });
  });
  if (!read) return;

  const std::optional<std::uint8_t> strength = StrengthFromAnswer(CurrentDialogs().Input(
      QStringLiteral("New Item Strength"), StrengthPrompt(entryText), QString::number(current)));
  if (!strength) return;

  // The value read before the question is the baseline: a change made while
  // the box was open is asked about, not overwritten.
  const std::array<std::uint16_t, 1> loaded = {current};
  const std::array<std::uint16_t, 1> wanted = {*strength};
  DialogGuardQuestions questions(CharacterBoxTitle());
  RunGuarded(CharacterBoxTitle(), [&] {
    ImageChanges changes;
    changes.addRow(StrengthTable, listIndex, loaded, wanted);
    return WriteChanges(image, changes, questions);  // the window keeps its record at undo
  });
}

}  // namespace varnel
