// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "suite_windows.h"

#include "about_window.h"
#include "character_records.h"
#include "character_window.h"
#include "enemy_records.h"
#include "enemy_window.h"
#include "rom_chooser.h"
#include "shop_window.h"
#include "text_helper_window.h"

#include <QAbstractButton>
#include <QPushButton>

namespace varnel::testing {

QPalette DarkPalette() {
  QPalette p;
  const QColor surface(53, 53, 53);
  const QColor field(35, 35, 35);
  const QColor disabledText(127, 127, 127);
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    p.setColor(group, QPalette::Window, surface);
    p.setColor(group, QPalette::Base, field);
    p.setColor(group, QPalette::AlternateBase, surface);
    p.setColor(group, QPalette::Button, surface);
    p.setColor(group, QPalette::ToolTipBase, field);
    p.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
    const QColor text = group == QPalette::Disabled ? disabledText : QColor(Qt::white);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText,
                            QPalette::HighlightedText, QPalette::BrightText}) {
      p.setColor(group, role, text);
    }
  }
  return p;
}

namespace {

std::unique_ptr<QWidget> Chooser(const SyntheticImage& image) {
  return std::make_unique<RomChooser>(EnemyTable.imageEnd, image.folder());
}

std::unique_ptr<QWidget> EnemyEditor(const SyntheticImage& image) {
  auto window = std::make_unique<EnemyWindow>(RomLocation::FromChosenFile(image.path()));
  // The item picker shown, as after a click on ITEM=.
  window->findChild<QPushButton*>(QStringLiteral("Command1(4)"))->click();
  return window;
}

std::unique_ptr<QWidget> CharacterEditor(const SyntheticImage& image) {
  auto window = std::make_unique<CharacterWindow>(RomLocation::FromChosenFile(image.path()));
  window->findChild<QAbstractButton*>(QStringLiteral("Check1"))->click();  // the Item Editor pane too
  return window;
}

std::unique_ptr<QWidget> TextHelper(const SyntheticImage&) { return std::make_unique<TextHelperWindow>(); }

std::unique_ptr<QWidget> ShopEditor(const SyntheticImage& image) {
  auto window = std::make_unique<ShopWindow>();
  window->openPath(image.path());
  return window;
}

std::unique_ptr<QWidget> ShopAbout(const SyntheticImage&) { return std::make_unique<AboutWindow>(); }

const WindowCase kWindows[] = {
    {"chooser CF1", Chooser},    {"Varnel", EnemyEditor}, {"Varnel_Char", CharacterEditor},
    {"Varnel_Text", TextHelper}, {"Quillop", ShopEditor}, {"Quillop About", ShopAbout},
};

}  // namespace

std::span<const WindowCase> SuiteWindows() { return kWindows; }

}  // namespace varnel::testing
