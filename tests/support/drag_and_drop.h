// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drags and drops as a file manager or another program sends them, for
// tests of windows.

#include <QMimeData>
#include <QPoint>
#include <QStringList>

#include <memory>

class QWidget;

namespace varnel::testing {

// Mime data carrying `paths` as local file URLs.
std::unique_ptr<QMimeData> FileUrls(const QStringList& paths);

// Sends a whole drag of `data` to `target`: enter, move and drop. True when
// the drop was taken with an action other than Move (a Move would make the
// file manager delete the file). Queued work (the opening) has run when it
// returns.
bool DragAndDrop(QWidget* target, const QMimeData& data,
                 Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction);

// The same drag, held over and dropped at `at` in `target` (a text box
// inserts where the drop lands).
bool DragAndDropAt(QWidget* target, const QMimeData& data, QPoint at,
                   Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction);

}  // namespace varnel::testing
