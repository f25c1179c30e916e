// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a record window (Varnel's, Varnel_Char's) does around its open
// image, as every desktop editor does: the image in the title, outside
// changes shown in the fields, undo and redo, Ctrl+O for another image.

#include "rom_image.h"
#include "rom_location.h"

#include <QString>

#include <functional>

class QWidget;

namespace varnel {

class EditActions;
class ImageWatch;
class RecordFields;
class TitleKeeper;

struct EditorHabits {
  TitleKeeper* title = nullptr;
  ImageWatch* watch = nullptr;
  EditActions* edit = nullptr;
};

// Wires them to `window`, whose `location` and `fields` outlive them (the
// location may change: they follow it). `show` shows a record after an
// undo or redo step (-1: the shown one); `openAnother` is Ctrl+O's and the
// right-click menu's "Open Another Image...".
EditorHabits WireEditorHabits(QWidget* window, const QString& title, const RomLocation& location,
                              RecordFields& fields, std::function<void(int)> show,
                              std::function<void()> openAnother);

// Ctrl+O: commits the shown record as closing does, then the chooser from
// the open image's folder; an image chosen (one that holds every byte below
// `romEnd`) replaces `location`, and the habits follow it. False when
// nothing changed: the commit refused, or the chooser cancelled.
bool OpenAnotherImage(RomLocation& location, RomOffset romEnd, RecordFields& fields,
                      const EditorHabits& habits);

}  // namespace varnel
