// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
// Keystrokes and pastes in the real Varnel_Text window, headless: each
// iteration runs from the key event until the output and the caption show
// the new text and queued work (painting included) is done.
#include "dialogue_encoder.h"
#include "sample_dialogue.h"
#include "text_helper_window.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTextEdit>

#include <benchmark/benchmark.h>

using namespace varnel;

namespace {

void Key(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &release);
}

// The caption the window must show for the input box holding `boxText`.
QString CaptionFor(const QString& boxText) {
  const EncodeResult result = EncodeDialogue(DialogueLineBreaks(boxText));
  return FormatStatistics(result.charCount, result.byteCount);
}

// Runs queued work until the caption reads `caption`.
bool Settle(const QWidget& window, const QString& caption) {
  for (int round = 0; round < 1000; ++round) {
    QApplication::processEvents();
    if (window.windowTitle() == caption) return true;
  }
  return false;
}

// The window shown, its splash panel gone, the input box focused.
struct OpenWindow {
  OpenWindow() {
    window.show();
    input = window.findChild<QTextEdit*>(QStringLiteral("RealText"));
    window.findChild<QWidget*>(QStringLiteral("Frame1"))->hide();
    input->setFocus();
    QApplication::processEvents();
  }
  TextHelperWindow window;
  QTextEdit* input = nullptr;
};

// One "x" typed into a text of range(0) characters, then taken back by
// Backspace outside the measurement.
void TypeOneCharacter(benchmark::State& state, bool atEnd, const QString& lineBreak) {
  OpenWindow open;
  const QString text = bench::SampleDialogue(state.range(0), lineBreak);
  open.input->setPlainText(text);
  open.input->moveCursor(atEnd ? QTextCursor::End : QTextCursor::Start);
  const QString caption = CaptionFor(atEnd ? text + u'x' : u'x' + text);
  if (!Settle(open.window, CaptionFor(text))) state.SkipWithError("the window never showed the text");
  for (auto _ : state) {
    Key(open.input, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    if (!Settle(open.window, caption)) {
      state.SkipWithError("the caption never showed the typed character");
      break;
    }
    state.PauseTiming();
    Key(open.input, Qt::Key_Backspace, Qt::NoModifier);
    if (!Settle(open.window, CaptionFor(text))) {
      state.SkipWithError("the caption never showed the text again after Backspace");
      break;
    }
    state.ResumeTiming();
  }
}

// Dialogue in lines, as the game shows it.
void TypeAtEnd(benchmark::State& state) { TypeOneCharacter(state, true, QStringLiteral("\n")); }
void TypeAtStart(benchmark::State& state) { TypeOneCharacter(state, false, QStringLiteral("\n")); }
// All in one paragraph: here the input box's own layout of that paragraph
// takes most of the time.
void TypeAtEndOfOneLine(benchmark::State& state) { TypeOneCharacter(state, true, QStringLiteral(" ")); }

// range(0) characters pasted with Ctrl+V into the empty box, then removed
// outside the measurement.
void Paste(benchmark::State& state) {
  OpenWindow open;
  const QString text = bench::SampleDialogue(state.range(0), QStringLiteral("\n"));
  QApplication::clipboard()->setText(text);
  const QString caption = CaptionFor(text);
  for (auto _ : state) {
    Key(open.input, Qt::Key_V, Qt::ControlModifier);
    if (!Settle(open.window, caption)) {
      state.SkipWithError("the caption never showed the pasted text");
      break;
    }
    state.PauseTiming();
    open.input->clear();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}

}  // namespace

BENCHMARK(TypeAtEnd)
    ->Arg(32767)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(Paste)->Arg(32767)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(TypeAtStart)->Arg(32767)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(TypeAtEndOfOneLine)
    ->Arg(32767)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(Paste)->Arg(1000000)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
