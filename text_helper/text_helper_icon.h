// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text helper's window icon, drawn here rather than loaded.

#include <QIcon>

namespace varnel {

// A speech bubble holding a token bracket. Needs a QGuiApplication.
QIcon TextHelperIcon();

}  // namespace varnel
