// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "character_program.h"

#include "original_choice.h"
#include "rom_chooser.h"

namespace varnel {

// NOLINTNEXTLINE(bugprone-easily-swappable-parameters): where to look, what to open, what to compare with
std::unique_ptr<CharacterWindow> StartCharacterEditor(const QString& startFolder, const QString& file,
                                                      const QString& original) {
  const std::optional<RomLocation> location = ChooseImage(file, CharacterTable.imageEnd, startFolder);
  if (!location) return nullptr;
  if (!original.isEmpty()) RememberOriginal(location->imagePath(), original);
  auto window = std::make_unique<CharacterWindow>(*location);
  window->show();
  return window;
}

}  // namespace varnel
