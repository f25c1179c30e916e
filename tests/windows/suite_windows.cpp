// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "suite_windows.h"

#include "about_window.h"
#include "character_records.h"
#include "character_window.h"
#include "enemy_records.h"
#include "enemy_window.h"
#include "original_choice.h"
#include "rom_chooser.h"
#include "shop_table.h"
#include "shop_window.h"
#include "text_helper_window.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>

namespace varnel::testing {

// Builds the same colours into the Active, Inactive and Disabled groups, so a window looks alike
// whether or not it has the focus; only the text roles of the Disabled group differ, taking the
// grey instead of white.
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
    // Disabled text is grey (127) on surfaces of 53 and fields of 35; every other group gets white
    // text.
    const QColor text = group == QPalette::Disabled ? disabledText : QColor(Qt::white);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText,
                            QPalette::HighlightedText, QPalette::BrightText}) {
      p.setColor(group, role, text);
    }
  }
  return p;
}

namespace {

// The chooser is given the enemy table's image end and the fresh image's folder; the image itself
// is not opened.
std::unique_ptr<QWidget> Chooser(const SyntheticImage& image) {
  return std::make_unique<RomChooser>(EnemyTable.imageEnd, image.folder());
}

std::unique_ptr<QWidget> EnemyEditor(const SyntheticImage& image) {
  // Opens the image as if the user had chosen its file, then presses the button that shows the
  // item list, so that list is checked as well.
  auto window = std::make_unique<EnemyWindow>(RomLocation::FromChosenFile(image.path()));
  // The item picker shown, as after a click on ITEM=.
  window->findChild<QPushButton*>(QStringLiteral("Command1(4)"))->click();
  return window;
}

std::unique_ptr<QWidget> CharacterEditor(const SyntheticImage& image) {
  auto window = std::make_unique<CharacterWindow>(RomLocation::FromChosenFile(image.path()));
  // Ticking this box shows the second pane, so its controls are in the window too.
  window->findChild<QAbstractButton*>(QStringLiteral("Check1"))->click();  // the Item Editor pane too
  return window;
}

// An original beside `image` whose field `id` of `entry` of `table` differs
// from the image's, kept as its original: the window opened then marks it.
void OriginalDiffering(const SyntheticImage& image, const RecordTable& table, int entry, const char* id) {
  // Starts from the image's bytes and changes one byte: the first byte of the field in that entry.
  QByteArray clean = image.contents();
  const FieldSpec& field = table.field(table.fieldWithId(QLatin1String(id)));
  const qint64 at = table.fieldStart(field, entry)->value;
  // XOR with 0x15 changes any byte; a byte of 0x64 becomes 0x71.
  clean[at] = char(clean[at] ^ 0x15);
  StampNorthAmericanHeader(clean);
  const QString path = image.folder() + QStringLiteral("/clean.smc");
  QFile file(path);
  // Written as clean.smc in the image's folder, the same name the compare tests use.
  if (file.open(QIODevice::WriteOnly)) file.write(clean);
  file.close();
  // Remembering the pair is what makes the window, opened after this, load the copy as the
  // original and compare against it.
  RememberOriginal(image.path(), path);
}

std::unique_ptr<QWidget> EnemyEditorCompared(const SyntheticImage& image) {
  // Entry 3's HP differs, so the enemy window shows a marked field as soon as it opens.
  OriginalDiffering(image, EnemyTable, 3, "hp");
  auto window = std::make_unique<EnemyWindow>(RomLocation::FromChosenFile(image.path()));
  QCoreApplication::processEvents();  // the marks come once the window has its values
  return window;
}

std::unique_ptr<QWidget> ShopEditorCompared(const SyntheticImage& image) {
  OriginalDiffering(image, ShopSlotTable, 0, "slot_1");
  auto window = std::make_unique<ShopWindow>();
  window->openPath(image.path());
  // Lets the queued comparison run, as in the enemy case, before the window is handed back.
  QCoreApplication::processEvents();
  return window;
}

std::unique_ptr<QWidget> TextHelper(const SyntheticImage&) { return std::make_unique<TextHelperWindow>(); }

std::unique_ptr<QWidget> ShopEditor(const SyntheticImage& image) {
  auto window = std::make_unique<ShopWindow>();
  window->openPath(image.path());
  return window;
}

std::unique_ptr<QWidget> ShopAbout(const SyntheticImage&) { return std::make_unique<AboutWindow>(); }

// The order matters: tests pick entries by index, with 1 as the enemy editor and 3 as the text
// helper.
const WindowCase kWindows[] = {
    {"chooser CF1", Chooser},
    {"Varnel", EnemyEditor},
    {"Varnel_Char", CharacterEditor},
    {"Varnel_Text", TextHelper},
    {"Quillop", ShopEditor},
    {"Quillop About", ShopAbout},
    {"Varnel beside its original", EnemyEditorCompared},
    {"Quillop beside its original", ShopEditorCompared},
};

}  // namespace

// The span covers the static array, so it stays valid for the whole program.
std::span<const WindowCase> SuiteWindows() { return kWindows; }

}  // namespace varnel::testing
