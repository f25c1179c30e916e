// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The mark on a value, picture or portrait that differs from the original:
// a small corner drawn in the control's own text colour over its own
// background colour, so it reads wherever the control's text reads (both
// palettes), and the same words in its tooltip and accessible description.

#include <QString>

class QWidget;

namespace varnel {

// Marks `target` with `note` ("Original: 120"); an empty note takes the
// mark away and gives back the tooltip and description it had before.
void SetOriginalMark(QWidget* target, const QString& note);
bool HasOriginalMark(const QWidget* target);

}  // namespace varnel
