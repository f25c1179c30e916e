// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the installed user guide lies: beside the programs' prefix, as the
// package installs it (<prefix>/share/doc/varnel-suite), so a relocated or
// locally installed suite finds its own copy.

#include <QString>

namespace varnel {

// Where the guide belongs for programs in `programFolder` (<prefix>/bin).
QString UserGuidePath(const QString& programFolder);

// That path when it is a readable file; empty otherwise. `programFolder`
// empty: the folder of the running program.
QString FindUserGuide(const QString& programFolder = QString());

}  // namespace varnel
