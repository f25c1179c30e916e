// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "record_compare.h"

#include "dialogs.h"
#include "guard_dialogs.h"
#include "numeric_field.h"
#include "original_choice.h"
#include "original_mark.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>
#include <QWidget>

namespace varnel {

RecordCompare::RecordCompare(QWidget* window, RecordFields& fields, Setup setup)
    : QObject(window), window_(window), fields_(fields), setup_(std::move(setup)) {
  // Triggering it does nothing until follow has given a session.
  compare_ = new QAction(QStringLiteral("Compare with the &Original..."), window);
  compare_->setObjectName(QStringLiteral("compareOriginal"));
  connect(compare_, &QAction::triggered, this, [this] {
    if (session_) ChooseOriginal(*session_, setup_.title);
  });
  status_ = new QAction(window);
  status_->setObjectName(QStringLiteral("originalStatus"));
  // A disabled, hidden action serves as a text line; refreshStatus shows it only when it has text.
  status_->setEnabled(false);
  status_->setVisible(false);
  window->addAction(compare_);
  window->addAction(status_);

  const RecordEditor& records = fields_.records();
  for (int f = 0; f < records.fieldCount(); ++f) {
    // The extension runs each time the field's menu opens, so the revert entry is enabled only
    // while that field carries a mark.
    fields_.control(f)->setMenuExtension([this, f](QMenu& menu) {
      menu.addSeparator();
      QAction* revert =
          menu.addAction(QStringLiteral("Revert to Original"), this, [this, f] { revertField(f); });
      revert->setObjectName(QStringLiteral("revertOriginal"));
      revert->setEnabled(HasOriginalMark(fields_.control(f)));
    });
  }
  // Pictures belong to the entries of table 0; an entry without one gives null and is skipped.
  for (int e = 0; e < records.table(0).entryCount; ++e) {
    if (QWidget* picture = setup_.picture(e)) picture->installEventFilter(this);
  }
}

void RecordCompare::follow(ImageSession* session) {
  session_ = session;
  // Every history step, outside change or change of original queues one refresh.
  connect(session, &ImageSession::historyChanged, this, &RecordCompare::refreshSoon);
  connect(session, &ImageSession::changedOutside, this, &RecordCompare::refreshSoon);
  connect(session, &ImageSession::originalChanged, this, &RecordCompare::refreshSoon);
  refreshSoon();
}

// Turns a flat field index into a table and a field within it by walking the tables' field counts;
// with tables of 5 and 3 fields, f 6 gives table 1, field 1. f must be below the total count.
RecordCompare::Place RecordCompare::placeOf(int f) const {
  const RecordEditor& records = fields_.records();
  int first = 0;
  for (int t = 0;; ++t) {
    const int count = records.table(t).fieldCount();
    if (f < first + count) return {t, f - first};
    first += count;
  }
}

void RecordCompare::refreshSoon() {
  // A write tells its history before the window takes its values back:
  // the marks follow once it has.
  if (refreshQueued_) return;
  // Signals that arrive within one pass of the event loop give a single refresh, run after the
  // window has read its values back.
  refreshQueued_ = true;
  QTimer::singleShot(0, this, [this] {
    refreshQueued_ = false;
    refresh();
    refreshStatus();
  });
}

void RecordCompare::refresh() {
  const RecordEditor& records = fields_.records();
  const OriginalImage* original = session_ ? session_->original() : nullptr;
  // With no original or no selection every note is empty, so every field mark is removed.
  const bool shown = original && records.hasSelection();
  for (int f = 0; f < records.fieldCount(); ++f) {
    QString note;
    // A field whose record the shown entry lacks is not compared.
    if (shown && records.fieldStart(f)) {
      const Place place = placeOf(f);
      const RecordTable& table = records.table(place.table);
      const int row = rowOf(place.table, records.currentEntry());
      // Compares the values last loaded, not the typed text; the note shows the original in the
      // field's own display form.
      const std::uint16_t was = original->values(table).row(row)[std::size_t(place.field)];
      if (records.values(place.table).row(row)[std::size_t(place.field)] != was)
        note = QStringLiteral("Original: %1").arg(records.field(f).shownText(was));
    }
    SetOriginalMark(fields_.control(f), note);
  }
  const RecordTable& main = records.table(0);
  // Picture marks cover every entry, whether or not it is selected.
  std::vector<bool> differs(std::size_t(main.entryCount));
  if (original) {
    for (const int e : DifferingEntries(records.values(0), original->values(main)))
      differs[std::size_t(e)] = true;
  }
  for (int e = 0; e < main.entryCount; ++e) {
    if (QWidget* picture = setup_.picture(e))
      SetOriginalMark(picture,
                      differs[std::size_t(e)] ? QStringLiteral("Differs from the original") : QString());
  }
}

void RecordCompare::refreshStatus() {
  const OriginalImage* original = session_ ? session_->original() : nullptr;
  QString line;
  // A failed summary leaves the line empty, which hides the status entry.
  if (original && setup_.summary) {
    const Result<QString> summary = setup_.summary(session_->image(), *original);
    if (summary.ok()) line = *summary;
  }
  status_->setText(line);
  status_->setVisible(!line.isEmpty());
  window_->setAccessibleDescription(line);
}

void RecordCompare::writeRow(int table, int row, const std::vector<std::uint16_t>& wanted, int entry) {
  if (session_->lost()) return;  // the file is written no more; that was told once
  const RecordEditor& records = fields_.records();
  const std::span<const std::uint16_t> loaded = records.values(table).row(row);
  ImageChanges changes;
  // The change runs from the loaded row to `wanted`, as one step of the history.
  changes.addRow(records.table(table), row, loaded, wanted);
  DialogGuardQuestions questions(setup_.title);
  // When the guarded write fails or is refused, the entry is not shown again.
  if (!RunGuarded(setup_.title, [&] { return WriteChanges(session_->image(), changes, questions, entry); }))
    return;
  // Showing the entry again reads it from the file, so the fields take the written values.
  setup_.show(entry);
}

void RecordCompare::revertField(int f) {
  // settle commits the typed text first, so the row read below already holds it; if the user quit,
  // nothing is reverted.
  if (!session_ || !session_->original() || !setup_.settle()) return;
  const RecordEditor& records = fields_.records();
  if (!records.hasSelection()) return;
  const Place place = placeOf(f);
  const int entry = records.currentEntry();
  const int row = rowOf(place.table, entry);
  const std::span<const std::uint16_t> now = records.values(place.table).row(row);
  // The whole current row is copied and one value replaced, so the other fields keep their values.
  std::vector<std::uint16_t> wanted(now.begin(), now.end());
  wanted[std::size_t(place.field)] =
      session_->original()->values(records.table(place.table)).row(row)[std::size_t(place.field)];
  writeRow(place.table, row, wanted, entry);
}

void RecordCompare::revertEntry(int entry) {
  if (!session_ || !session_->original() || !setup_.settle()) return;
  const std::span<const std::uint16_t> was =
      session_->original()->values(fields_.records().table(0)).row(entry);
  writeRow(0, entry, {was.begin(), was.end()}, entry);
}

bool RecordCompare::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ContextMenu) return false;
  const RecordEditor& records = fields_.records();
  for (int e = 0; e < records.table(0).entryCount; ++e) {
    QWidget* picture = setup_.picture(e);
    if (picture != watched) continue;
    auto* menu = new QMenu(window_);
    // Each menu is freed once it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* revert = menu->addAction(setup_.entryRevert, this, [this, e] { revertEntry(e); });
    revert->setObjectName(QStringLiteral("revertEntryOriginal"));
    revert->setEnabled(HasOriginalMark(picture));
    menu->addSeparator();
    // The window's own actions follow, so the picture's menu also offers the chooser and the
    // status line.
    menu->addActions(window_->actions());
    menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
    // Returning true keeps the picture from handling the same context menu event.
    return true;
  }
  return false;
}

}  // namespace varnel
