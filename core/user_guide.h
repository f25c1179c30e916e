// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the installed user guide lies: beside the programs' prefix, as the
// package installs it (<prefix>/share/doc/varnel-suite), so a relocated or
// locally installed suite finds its own copy.

#include <QString>
#include <QStringList>

namespace varnel {

// The guide's possible places for programs in `programFolder` (<prefix>/bin):
// the HTML first, then the Markdown it is made from.
QStringList UserGuideCandidates(const QString& programFolder);

// The first candidate that is a readable file; empty when there is none.
// `programFolder` empty: the folder of the running program.
QString FindUserGuide(const QString& programFolder = QString());

}  // namespace varnel
