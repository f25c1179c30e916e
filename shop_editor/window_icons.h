// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two windows' icons, painted here rather than loaded from files.

#include <QIcon>

namespace varnel {

QIcon ShopWindowIcon();   // a market stall
QIcon AboutWindowIcon();  // an "i" in a circle

}  // namespace varnel
