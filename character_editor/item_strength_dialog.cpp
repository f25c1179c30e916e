// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "item_strength_dialog.h"

#include "address_message.h"
#include "dialogs.h"
#include "image_guard.h"
#include "item_catalogue.h"
#include "item_strength.h"

namespace varnel {

void EditItemStrength(int listIndex, const QString& entryText, bool showAddress, const ImageFile& image) {
  if (listIndex < 0 || listIndex >= kStrengthItemCount) return;
  const RomOffset offset(ItemStrengthOffset(listIndex));
  if (showAddress) ShowAddress(image, offset);

  std::uint8_t current = 0;
  const bool read = RunGuarded(EditorTitle(), [&] {
    return WithRomImage(image, StrengthTable.imageEnd,
                        [&](RomImage& rom) { current = ReadRomByte(rom, offset); });
  });
  if (!read) return;

  const std::optional<std::uint8_t> strength = StrengthFromAnswer(CurrentDialogs().Input(
      QStringLiteral("New Item Strength"), StrengthPrompt(entryText), QString::number(current)));
  if (!strength) return;

  // The value read before the question is the baseline: a change made while
  // the box was open is asked about, not overwritten.
  const FieldChange change{offset, &StrengthTable.field(0), current, *strength, ItemName(listIndex)};
  DialogGuardQuestions questions(EditorTitle());
  RunGuarded(EditorTitle(), [&] {
    return WriteFieldChanges(image, StrengthTable.imageEnd, std::span(&change, 1), questions).status;
  });
}

}  // namespace varnel
