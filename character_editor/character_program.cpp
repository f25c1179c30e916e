// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "character_program.h"

#include "rom_chooser.h"

namespace varnel {

std::unique_ptr<CharacterWindow> StartCharacterEditor(const QString& startFolder, const QString& file) {
  const std::optional<RomLocation> location = ChooseImage(file, CharacterTable.imageEnd, startFolder);
  if (!location) return nullptr;
  auto window = std::make_unique<CharacterWindow>(*location);
  window->show();
  return window;
}

}  // namespace varnel
