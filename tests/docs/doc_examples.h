// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command-line examples of a Markdown document, as a reader would type
// them. Every ```sh block (or bash, shell) is an example, run in order; a
// block right after the line
//   <!-- example: not run: <why> -->
// is kept out (installing packages, starting a window, building the suite).
// In a block, blank lines and # comments are no commands, and a line ending
// in a backslash goes on to the next.

#include <QList>
#include <QString>

namespace varnel::testing {

struct DocExample {
  int line = 0;       // 1-based, of the command's first line
  QString command;    // empty for a block that is not run
  QString notRunWhy;  // the marker's reason, for a block that is not run
};

struct DocExamples {
  QList<DocExample> examples;  // in document order, blocks not run included
  QString error;               // a malformed marker or block, with its line
};

DocExamples ExtractDocExamples(const QString& markdown);

}  // namespace varnel::testing
