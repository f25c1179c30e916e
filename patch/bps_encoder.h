// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Making a BPS patch. Unchanged stretches are read from the source in
// place; runs of one value, and data moved within the source or repeated
// in the target, are copies that cost a few bytes whatever their length;
// the rest is literal. A patch is never larger than the one that holds the
// whole target as a literal.

#include "result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace varnel {

// The patch that makes `target` from `source`, with `metadata` (may be
// empty) stored as UTF-8. Refuses a source or target larger than
// kLargestImage, which no patch reader here would take.
Result<QByteArray> EncodeBps(QByteArrayView source, QByteArrayView target, const QString& metadata = {});

}  // namespace varnel
